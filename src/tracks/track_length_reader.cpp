#include "tracks/track_length_reader.h"

#include "tracks/asf_length.h"
#include "tracks/mp3_length.h"
#include "tracks/wav_length.h"

namespace sorvane {

std::optional<std::int64_t> Track_length_ms(Byte_source& source) {
  if (source.Size() == 0) return std::nullopt;
  if (Is_wav(source)) return Wav_length_ms(source);
  if (Is_asf(source)) return Asf_length_ms(source);
  // MPEG audio has no magic of its own; its reader believes only a run of frames.
  return Mp3_length_ms(source);
}

}  // namespace sorvane
