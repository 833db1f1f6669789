#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "listing/track_length.h"
#include "platform/posix/file_byte_source.h"

namespace sorvane {

// The playing time of a track file, read by Sorvane's own readers from the file's headers and
// frames. Only a regular file is opened.
class Exact_track_length_probe final : public Track_length_probe {
 public:
  Exact_track_length_probe() : calls_(System_track_file_calls()) {}
  explicit Exact_track_length_probe(Track_file_calls calls) : calls_(calls) {}

  std::optional<std::int64_t> Length_ms(const std::string& path) override;

 private:
  Track_file_calls calls_;
};

}  // namespace sorvane
