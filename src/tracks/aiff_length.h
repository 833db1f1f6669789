#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an AIFF or AIFF-C file: a FORM chunk of either type.
bool Is_aiff(Byte_source& source);

// The playing time of an AIFF or AIFF-C file in milliseconds: the COMM chunk's sample frames
// over its 80-bit extended sample rate, no more frames than the sound data chunk holds (a file
// cut short plays what it still has). AIFF-C is timed for the encodings whose frames the data
// can be counted by: integer, float, A-law and mu-law PCM, and IMA ADPCM (64 frames to a
// packet). Nothing without a COMM chunk or sound data, for another encoding, or for a format
// no player takes (no channel or more than 64, a rate outside 1 to 768 kHz).
std::optional<std::int64_t> Aiff_length_ms(Byte_source& source);

}  // namespace sorvane
