#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as a RIFF/WAVE file.
bool Is_wav(Byte_source& source);

// The playing time of a RIFF/WAVE file in milliseconds: its frames counted from the data
// chunk's size, clamped to the file, for PCM, float, A-law, mu-law, IMA and MS ADPCM and GSM
// 6.10; other codecs are timed by their fact chunk or their average byte rate. Nothing when the
// file has no format, no data or no audio frame.
std::optional<std::int64_t> Wav_length_ms(Byte_source& source);

}  // namespace sorvane
