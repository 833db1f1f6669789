// Sorvane's listings against what the file system allows and against the tools a user could run
// instead. It makes its corpus of empty files under a work folder, runs every scenario and its
// references alternately, round after round, each as a process of its own, and prints the
// medians, the ratios and Sorvane's peak memory. It asserts nothing: the figures are for reading.
//
//   sorvane_listing_bench [--small] [--rounds N] --work FOLDER --tracks FOLDER
//
// Sorvane's runner and the bare loops time their own work (process start-up left out); `find`
// and exiftool are timed from start to exit, start-up included, as a user would meet them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// --- the corpus ------------------------------------------------------------------------------

// Names like the ones people keep: photos, tracks with accents and capitals, documents, plain
// words; every one unique through its number.
std::string Varied_name(std::mt19937& random, unsigned number) {
  static const char* const words[] = {"Été",     "concert", "Überfall", "naïve",  "Œuvre",
                                      "rapport", "IMG",     "Ça_va",    "zèbre",  "Budget",
                                      "notes",   "ÉCOLE",   "piste",    "Finale", "données"};
  const auto pick = [&](unsigned range) { return static_cast<unsigned>(random() % range); };
  const auto word = [&] { return std::string(words[pick(std::size(words))]); };
  char buffer[160];
  switch (pick(5)) {
    case 0:
      std::snprintf(buffer, sizeof buffer, "IMG_2023%02u%02u_%07u.jpg", 1 + pick(12), 1 + pick(28),
                    number);
      break;
    case 1:
      std::snprintf(buffer, sizeof buffer, "%02u - %s %s (%u).mp3", pick(20), word().c_str(),
                    word().c_str(), number);
      break;
    case 2:
      std::snprintf(buffer, sizeof buffer, "%s_%s_v%u.docx", word().c_str(), word().c_str(),
                    number);
      break;
    case 3:
      std::snprintf(buffer, sizeof buffer, "%s%u", word().c_str(), number);
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "%s %s %s, %u.txt", word().c_str(), word().c_str(),
                    word().c_str(), number);
      break;
  }
  return buffer;
}

// A collection: `artists` folders of `albums` folders of `tracks` empty tracks each.
void Make_collection(const fs::path& folder, unsigned artists, unsigned albums, unsigned tracks) {
  for (unsigned artist = 0; artist < artists; ++artist) {
    for (unsigned album = 0; album < albums; ++album) {
      char path[64];
      std::snprintf(path, sizeof path, "Artiste %03u/Album %03u", artist, album);
      fs::create_directories(folder / path);
      for (unsigned track = 0; track < tracks; ++track) {
        char name[32];
        std::snprintf(name, sizeof name, "%02u piste.mp3", track + 1);
        const int fd = ::open((folder / path / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
          std::perror(name);
          std::exit(1);
        }
        ::close(fd);
      }
    }
  }
}

void Make_empty_files(const fs::path& folder, unsigned count, unsigned seed) {
  fs::create_directories(folder);
  std::mt19937 random(seed);
  for (unsigned number = 0; number < count; ++number) {
    const auto path = folder / Varied_name(random, number);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
    ::close(fd);
  }
}

// A chain of `levels` folders named "d" below `folder`, each holding a file, and at its bottom
// `sub_folders` folders holding a file each; the bottom's full path. It is made a level at a
// time from the level above, since past PATH_MAX no call can take its whole path.
std::string Make_deep_chain(const fs::path& folder, unsigned levels, unsigned sub_folders) {
  fs::create_directories(folder);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = folder.string();
  const auto fail = [&](const char* what) {
    std::perror(what);
    std::exit(1);
  };
  const auto add_file = [&](int in) {
    const int file = ::openat(in, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) fail("f.txt");
    ::close(file);
  };
  for (unsigned level = 0; level < levels; ++level) {
    if (::mkdirat(fd, "d", 0755) != 0 && errno != EEXIST) fail("mkdirat");
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) fail("openat");
    ::close(fd);
    fd = next;
    path += "/d";
    add_file(fd);
  }
  for (unsigned i = 0; i < sub_folders; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%05u", i);
    if (::mkdirat(fd, name, 0755) != 0 && errno != EEXIST) fail("mkdirat");
    const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sub < 0) fail("openat");
    add_file(sub);
    ::close(sub);
  }
  ::close(fd);
  return path;
}

// --- running and timing ----------------------------------------------------------------------

struct Contender {
  std::string label;
  std::vector<std::string> arguments;
  bool times_itself = true;  // prints its own nanoseconds first; otherwise timed from outside
  std::string output = {};   // where the standard output goes, for the tools that print
};

struct Measure {
  double ms = 0;
  long peak_kib = 0;
};

Measure Run_once(const Contender& contender) {
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (contender.times_itself) {
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) std::exit(1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, contender.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const auto& argument : contender.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  const auto start = Clock::now();
  if (::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::string printed;
  if (contender.times_itself) {
    ::close(pipe_fds[1]);
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) printed.append(buffer, got);
    ::close(pipe_fds[0]);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const std::chrono::duration<double, std::milli> wall = Clock::now() - start;
  // exiftool's status also counts the files it could not read, which the corpus has on purpose.
  if (!WIFEXITED(status) || (contender.times_itself && WEXITSTATUS(status) != 0)) {
    std::fprintf(stderr, "%s failed\n", contender.label.c_str());
    std::exit(1);
  }
  Measure measure;
  measure.ms = contender.times_itself ? std::atof(printed.c_str()) / 1e6 : wall.count();
  measure.peak_kib = usage.ru_maxrss;
  return measure;
}

struct Result {
  double median_ms = 0;
  long peak_kib = 0;
};

// One untimed run of each to warm the cache, then `rounds` rounds taking each in turn.
std::vector<Result> Run_alternately(const std::vector<Contender>& contenders, int rounds) {
  for (const auto& contender : contenders) Run_once(contender);
  std::vector<std::vector<double>> times(contenders.size());
  std::vector<Result> results(contenders.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const Measure measure = Run_once(contenders[i]);
      times[i].push_back(measure.ms);
      results[i].peak_kib = std::max(results[i].peak_kib, measure.peak_kib);
    }
  }
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    auto& sorted = times[i];
    std::sort(sorted.begin(), sorted.end());
    results[i].median_ms = sorted[sorted.size() / 2];
  }
  return results;
}

// --- the slow share --------------------------------------------------------------------------

// A FUSE file system over `source` at `mount_point`, each lookup, attribute read, opening and
// read a millisecond long, for as long as the object lives.
class Slow_share {
 public:
  Slow_share(const std::string& program, const fs::path& source, const fs::path& mount_point)
      : mount_point_(mount_point) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      why_not_ = "/dev/fuse is not usable here";
      return;
    }
    if (!fs::exists(program)) {
      why_not_ = "sorvane_slow_fs was not built (libfuse3-dev missing)";
      return;
    }
    fs::create_directories(mount_point);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {program, source.string(), mount_point.string(), "1000"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&server_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      server_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    for (int tries = 0; tries < 100 && server_ > 0 && !Mounted(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!Mounted()) why_not_ = "the FUSE file system could not be mounted";
  }
  ~Slow_share() {
    if (server_ <= 0) return;
    const std::string unmount = "fusermount3 -u '" + mount_point_.string() + "' 2>/dev/null";
    if (std::system(unmount.c_str()) != 0) ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
  Slow_share(const Slow_share&) = delete;
  Slow_share& operator=(const Slow_share&) = delete;

  // Empty when the share is there; otherwise why it is not.
  const std::string& Why_not() const { return why_not_; }

 private:
  bool Mounted() const {
    struct statfs status {};
    return ::statfs(mount_point_.c_str(), &status) == 0 && status.f_type == 0x65735546;
  }

  fs::path mount_point_;
  pid_t server_ = -1;
  std::string why_not_;
};

// Tracks enough for `count`: the corpus's own, copied under new names as often as needed.
void Copy_tracks(const fs::path& tracks, const fs::path& folder, unsigned count) {
  fs::create_directories(folder);
  std::vector<fs::path> originals;
  for (const auto& entry : fs::directory_iterator(tracks)) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() &&
        (extension == ".mp3" || extension == ".wav" || extension == ".wma")) {
      originals.push_back(entry.path());
    }
  }
  std::sort(originals.begin(), originals.end());
  for (unsigned i = 0; i < count && !originals.empty(); ++i) {
    const auto& original = originals[i % originals.size()];
    fs::copy_file(original, folder / ("piste " + std::to_string(i) + original.extension().string()),
                  fs::copy_options::overwrite_existing);
  }
}

// Whether the listing made with reads in flight is byte for byte the one made one read after
// the other.
bool Same_as_sequential(const std::string& runner, const std::string& scenario,
                        const fs::path& folder, const fs::path& work) {
  const std::string parallel = (work / "parallel.out").string();
  const std::string sequential = (work / "sequential.out").string();
  Run_once({"", {runner, scenario, folder.string(), parallel}});
  Run_once({"", {runner, scenario, folder.string(), sequential, "--sequential"}});
  const std::string command = "cmp -s '" + parallel + "' '" + sequential + "'";
  return std::system(command.c_str()) == 0;
}

// --- the table -------------------------------------------------------------------------------

struct Bench {
  fs::path bin;
  fs::path work;
  fs::path tracks;
  bool small = false;
  int rounds = 7;
  // Scenario 3's per-entry time at the small size, kept for the large size's row.
  double per_entry_small_ms = 0;
  // Scenarios 13 and 14: the time per folder of the shallow chain, kept for the deep one's row.
  double per_folder_shallow_ms[2] = {0, 0};
  unsigned levels_shallow = 0;
  unsigned levels_deep = 0;
  unsigned deep_sub_folders = 0;
  unsigned entries_small = 0;
  unsigned entries_large = 0;
};

struct Row {
  std::string scenario;
  std::vector<Contender> contenders;  // Sorvane first, then its references
  std::string target;
  // Whether the target is met, given the medians (Sorvane first) and Sorvane's peak memory.
  bool (*met)(const std::vector<Result>&, const Bench&) = nullptr;
  // For the rows over a chain of folders: how many folders the run lists, which of the two
  // runs it is (0 the whole tree, 1 the sub-folders) and whether the chain is the deep one,
  // judged against the shallow one's time per folder.
  unsigned folders = 0;
  int depth_slot = 0;
  bool deep = false;
};

// The time per folder of a row over a chain, printed; for the deep chain, whether it is within
// 1.5 times the shallow chain's.
bool Per_folder_met(const Row& row, const std::vector<Result>& results, Bench& bench) {
  const double per_folder = results[0].median_ms / row.folders;
  const double loop_per_folder = results[1].median_ms / row.folders;
  double& shallow = bench.per_folder_shallow_ms[row.depth_slot];
  if (!row.deep) shallow = per_folder;
  std::printf("   per folder: %.2f us (readdir loop %.2f us)", per_folder * 1000,
              loop_per_folder * 1000);
  if (row.deep) std::printf(", %.2fx the shallow chain's", per_folder / shallow);
  std::printf("\n");
  return !row.deep || per_folder <= 1.5 * shallow;
}

std::string Program(const Bench& bench, const char* name) {
  return (bench.bin / name).string();
}

void Print_header() {
  std::printf("%-34s %10s  %-26s %10s %7s  %-26s %10s %7s  %9s  %s\n", "scenario", "Sorvane",
              "reference 1", "median", "ratio", "reference 2", "median", "ratio", "peak MiB",
              "target");
}

// `verdict` is empty in the small mode, whose figures are too small to judge.
void Print_row(const Row& row, const std::vector<Result>& results, const char* verdict) {
  std::printf("%-34s %8.1f ms", row.scenario.c_str(), results[0].median_ms);
  for (std::size_t i = 1; i < 3; ++i) {
    if (i < results.size()) {
      std::printf("  %-26s %7.1f ms %6.2fx", row.contenders[i].label.c_str(), results[i].median_ms,
                  results[0].median_ms / results[i].median_ms);
    } else {
      std::printf("  %-26s %10s %7s", "", "", "");
    }
  }
  std::printf("  %9.1f  %s%s\n", results[0].peak_kib / 1024.0, row.target.c_str(), verdict);
  std::fflush(stdout);
}

double Ratio(const std::vector<Result>& results, std::size_t reference) {
  return results[0].median_ms / results[reference].median_ms;
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.bin = fs::absolute(fs::path(argv[0])).parent_path();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--small") {
      bench.small = true;
    } else if (argument == "--rounds" && i + 1 < argc) {
      bench.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--work" && i + 1 < argc) {
      bench.work = argv[++i];
    } else if (argument == "--tracks" && i + 1 < argc) {
      bench.tracks = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--small] [--rounds N] --work FOLDER --tracks FOLDER\n",
                   argv[0]);
      return 2;
    }
  }
  if (bench.work.empty() || bench.tracks.empty()) {
    std::fprintf(stderr, "%s: --work and --tracks are needed\n", argv[0]);
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const unsigned flat = bench.small ? 300 : 100000;
  bench.entries_small = bench.small ? 100 : 10000;
  bench.entries_large = bench.small ? 1000 : 1000000;
  const unsigned sub_folders = bench.small ? 10 : 200;
  const unsigned per_sub_folder = bench.small ? 30 : 500;
  // A collection of artists, albums and tracks, for the run over the whole tree.
  const unsigned artists = bench.small ? 5 : 100;
  const unsigned albums = bench.small ? 4 : 10;
  const unsigned tracks = bench.small ? 5 : 10;
  const int large_rounds = bench.small ? bench.rounds : std::min(bench.rounds, 3);

  std::printf("Making the corpus under %s ...\n", bench.work.c_str());
  std::fflush(stdout);
  const fs::path flat_folder = bench.work / "flat";
  const fs::path small_folder = bench.work / "small";
  const fs::path large_folder = bench.work / "large";
  const fs::path tree_folder = bench.work / "tree";
  const fs::path collection_folder = bench.work / "collection";
  Make_empty_files(flat_folder, flat, 1);
  Make_empty_files(small_folder, bench.entries_small, 2);
  Make_empty_files(large_folder, bench.entries_large, 3);
  for (unsigned i = 0; i < sub_folders; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Dossier %03u", i);
    Make_empty_files(tree_folder / name, per_sub_folder, 100 + i);
  }
  Make_collection(collection_folder, artists, albums, tracks);
  const std::string collection_size =
      std::to_string(artists) + " x " + std::to_string(albums) + " x " + std::to_string(tracks);

  const std::string runner = Program(bench, "sorvane_listing_runner");
  const std::string readdir_loop = Program(bench, "sorvane_bare_readdir");
  const std::string stat_loop = Program(bench, "sorvane_bare_readdir_stat");
  const std::string out = (bench.work / "sorvane-out.txt").string();
  const std::string tool_out = (bench.work / "tool-out.txt").string();
  const bool have_exiftool = std::system("command -v exiftool >/dev/null 2>&1") == 0;

  const auto flat_text_row = [&](const fs::path& folder) {
    return std::vector<Contender>{
        {"Sorvane", {runner, "flat-text", folder.string(), out}},
        {"readdir loop", {readdir_loop, folder.string()}},
        {"find -printf '%f\\n'",
         {"find", folder.string(), "-maxdepth", "1", "-printf", "%f\n"},
         false,
         tool_out},
    };
  };

  std::vector<Row> rows;
  rows.push_back({"1 flat text, " + std::to_string(flat) + " files", flat_text_row(flat_folder),
                  "<= 2.5x readdir loop",
                  [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 2.5; }});
  rows.push_back({"2 flat lines, sizes+dates, " + std::to_string(flat),
                  {{"Sorvane", {runner, "flat-sizes-dates", flat_folder.string()}},
                   {"readdir+fstatat loop", {stat_loop, flat_folder.string()}},
                   {"find -printf '%f %s %T..'",
                    {"find", flat_folder.string(), "-maxdepth", "1", "-printf",
                     "%f %s %TY-%Tm-%Td %TH:%TM:%TS\n"},
                    false,
                    tool_out}},
                  "<= 0.8x readdir+fstatat loop",
                  [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 0.8; }});
  rows.push_back({"3 flat text, " + std::to_string(bench.entries_small) + " files",
                  flat_text_row(small_folder), "(per-entry base of the next row)",
                  [](const std::vector<Result>& r, const Bench& b) {
                    const_cast<Bench&>(b).per_entry_small_ms = r[0].median_ms / b.entries_small;
                    return true;
                  }});
  rows.push_back({"3 flat text, " + std::to_string(bench.entries_large) + " files",
                  flat_text_row(large_folder), "per entry <= 1.5x smaller's, peak < 200 MiB",
                  [](const std::vector<Result>& r, const Bench& b) {
                    const double per_entry = r[0].median_ms / b.entries_large;
                    std::printf("   per entry: %.3f us here, %.3f us at %u files (%.2fx)\n",
                                per_entry * 1000, b.per_entry_small_ms * 1000, b.entries_small,
                                per_entry / b.per_entry_small_ms);
                    return per_entry <= 1.5 * b.per_entry_small_ms && r[0].peak_kib < 200 * 1024;
                  }});
  {
    std::vector<Contender> contenders = {
        {"Sorvane", {runner, "durations", bench.tracks.string(), out}},
        {"bare TagLib loop", {Program(bench, "sorvane_bare_taglib"), bench.tracks.string()}},
    };
    if (have_exiftool) {
      contenders.push_back({"exiftool -fast -n -Duration",
                            {"exiftool", "-fast", "-n", "-Duration", bench.tracks.string()},
                            false,
                            tool_out});
    }
    rows.push_back({"4 text with durations, tracks", contenders,
                    have_exiftool ? "<= 1.1x TagLib, >= 3x faster than exiftool"
                                  : "<= 1.1x TagLib (exiftool missing)",
                    [](const std::vector<Result>& r, const Bench&) {
                      return Ratio(r, 1) <= 1.1 && (r.size() < 3 || Ratio(r, 2) <= 1.0 / 3);
                    }});
  }
  rows.push_back(
      {"5 sub-folders, " + std::to_string(sub_folders) + " x " + std::to_string(per_sub_folder),
       {{"Sorvane", {runner, "sub-folders", tree_folder.string(), out}},
        {"readdir loop", {readdir_loop, "--sub-folders", tree_folder.string()}}},
       "<= 2.5x readdir loop",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 2.5; }});
  rows.push_back(
      {"11 whole tree, " + collection_size,
       {{"Sorvane", {runner, "whole-tree", collection_folder.string(), out}},
        {"readdir loop over the tree", {readdir_loop, "--tree", collection_folder.string()}}},
       "<= 2.5x readdir loop",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 2.5; }});
  rows.push_back({"6 string list + window, " + std::to_string(flat),
                  {{"Sorvane", {runner, "string-list-window", flat_folder.string()}},
                   {"the run without window", {runner, "string-list", flat_folder.string()}}},
                  "window adds less than the run",
                  [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) < 2.0; }});

  // A tree as deep as anyone who may write in a catalogued folder can make one: each folder
  // must cost the same at any depth.
  bench.levels_shallow = bench.small ? 100 : 1000;
  bench.levels_deep = bench.small ? 2500 : 10000;
  bench.deep_sub_folders = bench.small ? 100 : 10000;
  const std::string shallow_bottom =
      Make_deep_chain(bench.work / "shallow", bench.levels_shallow, bench.deep_sub_folders);
  const std::string deep_bottom =
      Make_deep_chain(bench.work / "deep", bench.levels_deep, bench.deep_sub_folders);
  // Each header names its folder's whole path, so the listing of a chain grows as the square of
  // its depth: it goes to /dev/null, which takes it as fast as it comes.
  const auto depth_rows = [&](int scenario, const char* what, const std::string& shallow,
                              const std::string& deep, const char* loop_option) {
    for (const bool deep_row : {false, true}) {
      const unsigned levels = deep_row ? bench.levels_deep : bench.levels_shallow;
      // The walk lists each level and the sub-folders at the bottom; the sub-folder run these.
      const unsigned folders =
          scenario == 13 ? levels + 1 + bench.deep_sub_folders : bench.deep_sub_folders;
      const std::string& folder = deep_row ? deep : shallow;
      rows.push_back(
          {std::to_string(scenario) + " " + what + ", " + std::to_string(levels) + " levels",
           {{"Sorvane", {runner, scenario == 13 ? "whole-tree" : "sub-folders", folder}},
            {"readdir loop", {readdir_loop, loop_option, folder}}},
           deep_row ? "per folder <= 1.5x the shallow's" : "(per-folder base of the next row)",
           nullptr,
           folders,
           scenario == 13 ? 0 : 1,
           deep_row});
    }
  };
  depth_rows(13, "whole tree, chain", (bench.work / "shallow").string(),
             (bench.work / "deep").string(), "--tree");
  depth_rows(14, "sub-folders at chain's end", shallow_bottom, deep_bottom, "--sub-folders");

  std::printf("%s, %d rounds (%d at %u files), medians; warm cache%s\n\n",
              bench.small ? "Small mode" : "Full mode", bench.rounds, large_rounds,
              bench.entries_large, bench.small ? "; the targets apply to the full mode only" : "");
  // Peak memory at the large size, every kind with sizes, dates and durations.
  for (const char* scenario :
       {"string-list", "string-list-sizes-dates", "html-durations", "csv", "json-sizes-dates"}) {
    rows.push_back(
        {std::string("7 ") + scenario + ", " + std::to_string(bench.entries_large) + " files",
         {{"Sorvane", {runner, scenario, large_folder.string(), out}}},
         "peak < 150 MiB",
         [](const std::vector<Result>& r, const Bench&) { return r[0].peak_kib < 150 * 1024; }});
  }
  // The save dialog over scenario 1's folder: how long the program goes without answering the user
  // while the dialog takes the folder in, and how long until every file is in its list.
  rows.push_back({"11 save dialog, longest pause (cpu), " + std::to_string(flat),
                  {{"Sorvane", {runner, "save-dialog-stall", flat_folder.string()}}},
                  "< 0.5 s",
                  [](const std::vector<Result>& r, const Bench&) { return r[0].median_ms < 500; }});
  rows.push_back({"11 save dialog, whole folder in, " + std::to_string(flat),
                  {{"Sorvane", {runner, "save-dialog", flat_folder.string()}}},
                  "(Qt's file model: reading and sorting)",
                  [](const std::vector<Result>&, const Bench&) { return true; }});

  Print_header();
  for (const auto& row : rows) {
    const bool large =
        row.scenario.find(std::to_string(bench.entries_large) + " files") != std::string::npos;
    const auto results = Run_alternately(row.contenders, large ? large_rounds : bench.rounds);
    const bool met =
        row.folders > 0 ? Per_folder_met(row, results, bench) : row.met(results, bench);
    Print_row(row, results, bench.small ? "" : met ? " (met)" : " (NOT met)");
  }

  // The same folders through a share that answers each request in a millisecond.
  const unsigned slow_files = bench.small ? 200 : 10000;
  const unsigned slow_tracks = bench.small ? 100 : 1000;
  const unsigned slow_sub_folders = bench.small ? 10 : 100;
  const unsigned slow_artists = bench.small ? 5 : 100;
  const unsigned slow_albums = bench.small ? 4 : 100;
  const unsigned slow_album_tracks = bench.small ? 5 : 10;
  const unsigned slow_collection_files = slow_artists * slow_albums * slow_album_tracks;
  const fs::path share_source = bench.work / "share";
  Make_empty_files(share_source / "files", slow_files, 7);
  Copy_tracks(bench.tracks, share_source / "tracks", slow_tracks);
  for (unsigned i = 0; i < slow_sub_folders; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Dossier %03u", i);
    Make_empty_files(share_source / "tree" / name, slow_sub_folders, 500 + i);
  }
  // The collection, and as many files in one folder for the flat run to compare with.
  Make_collection(share_source / "collection", slow_artists, slow_albums, slow_album_tracks);
  Make_empty_files(share_source / "flat-collection", slow_collection_files, 8);
  const fs::path share = bench.work / "share-mount";
  const Slow_share mounted(Program(bench, "sorvane_slow_fs"), share_source, share);
  std::vector<Row> share_rows;
  share_rows.push_back(
      {"8 share: sizes+dates, " + std::to_string(slow_files),
       {{"Sorvane", {runner, "flat-sizes-dates", (share / "files").string()}},
        {"readdir+fstatat loop", {stat_loop, (share / "files").string()}}},
       "<= 0.1x the loop",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 0.1; }});
  share_rows.push_back(
      {"9 share: durations, " + std::to_string(slow_tracks) + " tracks",
       {{"Sorvane", {runner, "durations", (share / "tracks").string(), out}},
        {"probe loop", {Program(bench, "sorvane_bare_probe"), (share / "tracks").string()}}},
       "<= 0.15x the loop",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 0.15; }});
  share_rows.push_back(
      {"10 share: sub-folders, " + std::to_string(slow_sub_folders) + " x " +
           std::to_string(slow_sub_folders),
       {{"Sorvane", {runner, "sub-folders", (share / "tree").string(), out}},
        {"readdir loop", {readdir_loop, "--sub-folders", (share / "tree").string()}}},
       "<= 0.2x the loop",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 0.2; }});
  share_rows.push_back(
      {"12 share: whole tree, " + std::to_string(slow_artists) + " x " +
           std::to_string(slow_albums) + " x " + std::to_string(slow_album_tracks),
       {{"Sorvane", {runner, "whole-tree", (share / "collection").string(), out}},
        {"Sorvane a read at a time",
         {runner, "whole-tree", (share / "collection").string(), out, "--sequential"}},
        {"flat text, as many files",
         {runner, "flat-text", (share / "flat-collection").string(), out}}},
       "<= 0.1x a read at a time",
       [](const std::vector<Result>& r, const Bench&) { return Ratio(r, 1) <= 0.1; }});
  if (!mounted.Why_not().empty()) {
    std::printf("\nThe share's scenarios are skipped: %s.\n", mounted.Why_not().c_str());
  } else {
    std::printf("\nThrough a FUSE file system answering each request in 1 ms (%d rounds):\n",
                bench.small ? bench.rounds : std::min(bench.rounds, 3));
    for (const auto& row : share_rows) {
      const auto results =
          Run_alternately(row.contenders, bench.small ? bench.rounds : std::min(bench.rounds, 3));
      const bool met = row.met(results, bench);
      Print_row(row, results, bench.small ? "" : met ? " (met)" : " (NOT met)");
    }
  }

  // Reads in flight must never change a byte of a listing.
  struct Check {
    const char* scenario;
    fs::path folder;
  };
  std::vector<Check> checks = {
      {"flat-sizes-dates", flat_folder}, {"durations", bench.tracks},
      {"html-durations", bench.tracks},  {"sub-folders", tree_folder},
      {"whole-tree", collection_folder}, {"json-sizes-dates", flat_folder}};
  if (mounted.Why_not().empty()) {
    checks.push_back({"flat-sizes-dates", share / "files"});
    checks.push_back({"durations", share / "tracks"});
    checks.push_back({"sub-folders", share / "tree"});
    checks.push_back({"whole-tree", share / "collection"});
  }
  std::printf("\nListings with reads in flight against one read after the other:\n");
  bool all_same = true;
  for (const auto& check : checks) {
    const bool same = Same_as_sequential(runner, check.scenario, check.folder, bench.work);
    all_same = all_same && same;
    std::printf("  %-18s %-50s %s\n", check.scenario, check.folder.c_str(),
                same ? "identical" : "DIFFERENT");
  }
  return all_same ? 0 : 1;
}
