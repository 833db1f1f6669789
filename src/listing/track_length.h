#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

// Measures the playing time of an audio track.
class Track_length_probe {
 public:
  virtual ~Track_length_probe() = default;
  // The length in milliseconds, or nothing when the file holds no audio that can be measured
  // (not a track, unreadable, not a regular file). Never blocks on a FIFO or a device.
  virtual std::optional<std::int64_t> Length_ms(const std::string& path) = 0;
};

}  // namespace sorvane
