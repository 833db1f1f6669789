#include "platform/posix/exact_track_length.h"

#include "platform/posix/file_byte_source.h"
#include "tracks/track_length_reader.h"

namespace sorvane {

std::optional<std::int64_t> Exact_track_length_probe::Length_ms(const std::string& path) {
  const auto source = File_byte_source::Open_regular(path, calls_);
  if (!source) return std::nullopt;
  return Track_length_ms(*source);
}

}  // namespace sorvane
