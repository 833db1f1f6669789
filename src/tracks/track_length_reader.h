#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// The playing time of the track in `source`, whatever its format, to the millisecond a gapless
// player plays; the format is told by the content, not the name. Nothing when it holds no
// audio that can be measured.
std::optional<std::int64_t> Track_length_ms(Byte_source& source);

}  // namespace sorvane
