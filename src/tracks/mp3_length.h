#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// The playing time of an MPEG audio stream (layers I to III, MPEG-1, 2 and 2.5) in
// milliseconds, as a gapless player plays it: the encoder delay and padding that a LAME tag
// records are left out. A Xing, Info or VBRI header is trusted when its byte count fits the
// file; otherwise the frames are counted. ID3v2 tags in front, ID3v1 and APE tags behind are
// stepped over without reading them. Nothing when the bytes hold no MPEG audio frames.
std::optional<std::int64_t> Mp3_length_ms(Byte_source& source);

}  // namespace sorvane
