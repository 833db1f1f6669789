#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// The playing time of an AAC stream in ADTS frames (the bare .aac that some download tools
// name .mp3), in milliseconds: the frames are counted by their headers, 1,024 samples for each
// raw data block. ID3v2 tags in front and ID3v1 or APE tags behind are stepped over. Nothing
// when the bytes hold no run of ADTS frames.
std::optional<std::int64_t> Adts_length_ms(Byte_source& source);

}  // namespace sorvane
