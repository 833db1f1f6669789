// Times the exact track-length probe against the bare TagLib loop over a folder of tracks,
// warm cache, and, when the folder holds a generated manifest, counts how many whole seconds
// each gets right.
//
//   sorvane_track_length_bench FOLDER [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bare_taglib_loop.h"
#include "platform/posix/exact_track_length.h"

namespace {

using Length_reader = std::function<std::optional<std::int64_t>(const std::string&)>;

struct Expected {
  std::string category;
  std::optional<std::int64_t> ms;
};

std::map<std::string, Expected> Read_manifest(const std::filesystem::path& folder) {
  std::map<std::string, Expected> manifest;
  std::ifstream in(folder / "manifest.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, category, ms;
    std::getline(fields, name, '\t');
    std::getline(fields, category, '\t');
    std::getline(fields, ms, '\t');
    manifest[name] = {category, ms == "none" ? std::nullopt : std::optional(std::stoll(ms))};
  }
  return manifest;
}

// The best of `rounds` passes over every file, in seconds.
double Time_loop(const std::vector<std::string>& files, const Length_reader& reader, int rounds) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    std::int64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& file : files) sum += reader(file).value_or(0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    if (sum == 42) std::puts("");  // keeps the loop from being optimised away
  }
  return best;
}

// A file's kind for the exactness table: the name up to its second dash.
std::string Kind_of(const std::string& name) {
  const auto first = name.find('-');
  const auto second = name.find('-', first + 1);
  std::string kind = name.substr(0, second);
  if (kind.rfind("mp3", 0) == 0) {  // the MP3s' kind is at the end: cbr-info, vbr-xing...
    const auto dot = name.rfind('.');
    const auto dash = name.rfind('-', name.rfind('-', dot) - 1);
    kind = "mp3-" + name.substr(dash + 1, dot - dash - 1);
  }
  return kind;
}

void Report_exactness(const std::vector<std::string>& files,
                      const std::map<std::string, Expected>& manifest, const char* who,
                      const Length_reader& reader) {
  std::map<std::string, std::pair<int, int>> by_kind;  // right, total
  for (const auto& file : files) {
    const auto name = std::filesystem::path(file).filename().string();
    const auto found = manifest.find(name);
    if (found == manifest.end()) continue;
    const auto measured = reader(file);
    bool right = false;
    if (found->second.category == "none") {
      right = !measured.has_value();
    } else if (measured && found->second.ms) {
      right = *measured / 1000 == *found->second.ms / 1000;
    }
    auto& [good, total] = by_kind[found->second.category + " " + Kind_of(name)];
    good += right ? 1 : 0;
    ++total;
  }
  int good_all = 0, total_all = 0;
  std::printf("\n%s: whole seconds right\n", who);
  for (const auto& [kind, counts] : by_kind) {
    std::printf("  %-28s %4d / %-4d\n", kind.c_str(), counts.first, counts.second);
    good_all += counts.first;
    total_all += counts.second;
  }
  std::printf("  %-28s %4d / %-4d\n", "all", good_all, total_all);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "manifest.tsv") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());

  sorvane::Exact_track_length_probe probe;
  const Length_reader exact = [&probe](const std::string& path) { return probe.Length_ms(path); };
  const Length_reader taglib = sorvane::bench::Bare_taglib_length_ms;

  Time_loop(files, taglib, 1);  // warms the cache
  const double taglib_s = Time_loop(files, taglib, rounds);
  const double exact_s = Time_loop(files, exact, rounds);
  std::printf("%zu files, best of %d rounds, warm cache\n", files.size(), rounds);
  std::printf("  bare TagLib loop  %8.2f ms\n", taglib_s * 1000);
  std::printf("  exact probe       %8.2f ms  (%.2f of TagLib's time)\n", exact_s * 1000,
              exact_s / taglib_s);

  const auto manifest = Read_manifest(folder);
  if (!manifest.empty()) {
    Report_exactness(files, manifest, "bare TagLib", taglib);
    Report_exactness(files, manifest, "exact probe", exact);
  }
  return 0;
}
