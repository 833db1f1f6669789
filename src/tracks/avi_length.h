#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an AVI file: a RIFF chunk of type "AVI ".
bool Is_avi(Byte_source& source);

// The playing time of an AVI file in milliseconds, as players show it: the longest of its
// streams. A video stream lasts its frames (the largest count of its stream header, the main
// header and OpenDML's extended header, which alone counts the frames past the first gigabyte)
// times its frame time; an audio stream its length at its rate and scale. A count that the
// file cannot hold (fewer than 8 bytes a frame) is not believed. A file cut short is timed by
// the chunks it still holds, counted from the start of its movie data (beyond 16 MiB of them,
// at the rate of those counted). Nothing when no stream has a length.
std::optional<std::int64_t> Avi_length_ms(Byte_source& source);

}  // namespace sorvane
