#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as a RIFF/WAVE file, or as its 64-bit forms RF64 and BW64.
bool Is_wav(Byte_source& source);

// The playing time of a RIFF/WAVE file in milliseconds: its frames counted from the data
// chunk's size, clamped to the file, for PCM, float, A-law, mu-law, IMA and MS ADPCM and GSM
// 6.10; other codecs are timed by their fact chunk or their average byte rate. RF64 and BW64
// files take their sizes from their ds64 chunk; a data size of 0 or 0xFFFFFFFF runs to the end
// of the file. Nothing when the file has no format, no data or no audio frame, or a format no
// player takes (no channel or more than 64, a rate outside 1 to 768 kHz, PCM whose block
// alignment disagrees with its channels and bits, no bits per sample).
std::optional<std::int64_t> Wav_length_ms(Byte_source& source);

}  // namespace sorvane
