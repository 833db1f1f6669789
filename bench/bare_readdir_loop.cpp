// The floor of any directory listing: an opendir/readdir loop that touches every name and keeps
// nothing, built twice, once as it stands and once with an fstatat per entry (what sizes and
// dates cost). It times its own loop and prints the nanoseconds and the entries read.
//
//   sorvane_bare_readdir[_stat] [--sub-folders | --tree] FOLDER
//
// With --sub-folders it reads FOLDER and then each of its immediate sub-folders, as a
// sub-folder listing does; with --tree, every folder below it, one after the other, each
// opened from its parent's descriptor, which stays open meanwhile (one a level, as many as the
// hard limit allows). A FOLDER past PATH_MAX is opened a name at a time.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef SORVANE_BARE_LOOP_STAT
#define SORVANE_BARE_LOOP_STAT 0
#endif

namespace {

struct Tally {
  unsigned long entries = 0;
  unsigned long long touched = 0;  // name lengths and stat fields, so nothing is optimised away
};

enum class Depth { Folder, Sub_folders, Tree };

// Reads one open folder; deeper, also the sub-folders that readdir names.
void Read_folder(DIR* folder, Depth depth, Tally& tally) {
  const int fd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    ++tally.entries;
    tally.touched += std::strlen(entry->d_name);
#if SORVANE_BARE_LOOP_STAT
    struct stat status;
    if (::fstatat(fd, entry->d_name, &status, 0) == 0) {
      tally.touched += static_cast<unsigned long long>(status.st_size + status.st_mtim.tv_sec);
    }
#endif
    if (depth != Depth::Folder && entry->d_type == DT_DIR && entry->d_name[0] != '.') {
      const int child = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child < 0) continue;
      if (DIR* inner = ::fdopendir(child)) {
        Read_folder(inner, depth == Depth::Tree ? Depth::Tree : Depth::Folder, tally);
        ::closedir(inner);
      }
    }
  }
}

// Opens `path` for reading; past PATH_MAX, a name at a time from the root or here.
DIR* Open_folder(const char* path) {
  if (DIR* folder = ::opendir(path)) return folder;
  if (errno != ENAMETOOLONG) return nullptr;
  int fd = ::open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string rest(path);
  std::size_t begin = 0;
  while (fd >= 0 && begin < rest.size()) {
    const auto end = std::min(rest.find('/', begin), rest.size());
    if (end > begin) {
      const int next =
          ::openat(fd, rest.substr(begin, end - begin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    begin = end + 1;
  }
  return fd < 0 ? nullptr : ::fdopendir(fd);
}

}  // namespace

int main(int argc, char** argv) {
  Depth depth = Depth::Folder;
  if (argc == 3 && std::strcmp(argv[1], "--sub-folders") == 0) depth = Depth::Sub_folders;
  if (argc == 3 && std::strcmp(argv[1], "--tree") == 0) depth = Depth::Tree;
  if (argc != 2 && depth == Depth::Folder) {
    std::fprintf(stderr, "usage: %s [--sub-folders | --tree] FOLDER\n", argv[0]);
    return 2;
  }
  if (depth == Depth::Tree) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
      limit.rlim_cur = limit.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  DIR* folder = Open_folder(argv[argc - 1]);
  if (folder == nullptr) {
    std::perror(argv[argc - 1]);
    return 1;
  }
  Read_folder(folder, depth, tally);
  ::closedir(folder);
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("%lld %lu %llu\n", static_cast<long long>(std::chrono::nanoseconds(took).count()),
              tally.entries, tally.touched % 10);
  return 0;
}
