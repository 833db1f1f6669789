#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tracks/block_reader.h"

namespace sorvane {

// A track of a fragmented ISO media file (screen recorders, streaming tools), whose samples lie
// in movie fragments (moof boxes) after the movie box as well as, maybe, in the movie box.
struct Fragmented_track {
  std::uint32_t id = 0;
  std::uint32_t default_duration = 0;  // of a sample, from the movie's trex box
  std::uint64_t start = 0;             // its samples' duration in the movie box, in media time
  std::optional<std::uint64_t> end;    // where its last fragment ends, in media time
};

// Reads where each track's fragments end. The movie fragment random access box at the end of
// the file (mfra), when there is one, names the last fragments, read from there on; otherwise,
// or when those lack their decode times (tfdt), the fragments are walked from `movie_end`
// through at most 8,192 boxes and 16 MiB read, and the rest of a longer file is timed at the
// rate of the fragments read. A track of which no fragment is found keeps no end.
void Read_fragment_ends(Block_reader& reader, std::uint64_t movie_end,
                        std::span<Fragmented_track> tracks);

}  // namespace sorvane
