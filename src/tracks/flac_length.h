#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as a native FLAC stream.
bool Is_flac(Byte_source& source);

// The playing time of a native FLAC file in milliseconds: STREAMINFO's total of samples, or,
// when the file ends before it (cut short) or the total is unknown (written to a pipe), the end
// of the last whole frame, found near the end of the file and checked by its CRC. Nothing
// without STREAMINFO or without a sample.
std::optional<std::int64_t> Flac_length_ms(Byte_source& source);

}  // namespace sorvane
