#include "platform/exact_track_length.h"

#include "platform/asf_length.h"
#include "platform/file_byte_source.h"
#include "platform/mp3_length.h"
#include "platform/wav_length.h"

namespace sorvane {

std::optional<std::int64_t> Track_length_ms(Byte_source& source) {
  if (source.Size() == 0) return std::nullopt;
  if (Is_wav(source)) return Wav_length_ms(source);
  if (Is_asf(source)) return Asf_length_ms(source);
  // MPEG audio has no magic of its own; its reader believes only a run of frames.
  return Mp3_length_ms(source);
}

std::optional<std::int64_t> Exact_track_length_probe::Length_ms(const std::string& path) {
  const auto source = File_byte_source::Open_regular(path);
  if (!source) return std::nullopt;
  return Track_length_ms(*source);
}

}  // namespace sorvane
