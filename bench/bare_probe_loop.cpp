// The same work as a listing with durations, done one track after the other: a readdir loop
// that times every name that looks like a track with Sorvane's own probe. It times its own loop
// and prints the nanoseconds and the tracks timed.
//
//   sorvane_bare_probe FOLDER

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "listing/entry_texts.h"
#include "platform/posix/exact_track_length.h"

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
  sorvane::Exact_track_length_probe probe;
  const auto tracks = probe.Open_folder(argv[1]);
  unsigned long timed = 0;
  long long total_ms = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name[0] == '.' || !sorvane::Is_track_name(entry->d_name)) continue;
    if (const auto length = tracks->Length_ms(entry->d_name)) {
      ++timed;
      total_ms += *length;
    }
  }
  ::closedir(folder);
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("%lld %lu %lld\n", static_cast<long long>(std::chrono::nanoseconds(took).count()),
              timed, total_ms % 10);
  return 0;
}
