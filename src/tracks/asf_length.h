#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin with an ASF header object (.wma, .wmv, .asf).
bool Is_asf(Byte_source& source);

// The playing time of an ASF file with an audio stream, in milliseconds: the play duration of
// its file properties less the preroll, which the duration includes but a player never plays.
// A file shorter than its header declares is timed by the data packets it still holds.
// Nothing without file properties, without an audio stream, or for a live broadcast.
std::optional<std::int64_t> Asf_length_ms(Byte_source& source);

}  // namespace sorvane
