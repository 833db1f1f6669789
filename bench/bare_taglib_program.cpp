// The least a program can do to show the playing times of a folder of tracks: read the folder
// and ask TagLib for the length of each track, nothing else. It times its own loop and prints
// the nanoseconds and the tracks measured.
//
//   sorvane_bare_taglib FOLDER

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "bare_taglib_loop.h"
#include "listing/entry_texts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  DIR* folder = ::opendir(argv[1]);
  if (folder == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string prefix = std::string(argv[1]) + "/";
  long long total_ms = 0;
  unsigned long tracks = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (!sorvane::Is_track_name(entry->d_name)) continue;
    ++tracks;
    total_ms += sorvane::bench::Bare_taglib_length_ms(prefix + entry->d_name).value_or(0);
  }
  ::closedir(folder);
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("%lld %lu %lld\n", static_cast<long long>(std::chrono::nanoseconds(took).count()),
              tracks, total_ms % 10);
  return 0;
}
