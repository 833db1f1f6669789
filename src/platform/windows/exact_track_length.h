#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "listing/track_length.h"

namespace sorvane {

// The playing time of a track file, read by Sorvane's own readers from the file's headers and
// frames. Only a regular file is opened.
class Exact_track_length_probe final : public Track_length_probe {
 public:
  std::optional<std::int64_t> Length_ms(const std::string& path) override;
};

}  // namespace sorvane
