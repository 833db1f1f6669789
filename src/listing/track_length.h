#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// The tracks of one folder, opened once for all of them: each is then opened by its name from
// the folder, however deep the folder lies.
class Track_folder {
 public:
  virtual ~Track_folder() = default;
  // The length in milliseconds of the track `name`, or nothing when it holds no audio that can
  // be measured (not a track, not a regular file, gone since the folder was read). Throws
  // Listing_error naming the track when its bytes cannot be read (an I/O error, access
  // refused). Never blocks on a FIFO or a device. Several threads may measure at once.
  virtual std::optional<std::int64_t> Length_ms(std::string_view name) const = 0;
};

// Measures the playing time of audio tracks.
class Track_length_probe {
 public:
  virtual ~Track_length_probe() = default;
  // The folder whose tracks are to be measured; throws Listing_error naming it when it cannot
  // be opened.
  virtual std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) = 0;
  // One track, its folder opened for it alone.
  std::optional<std::int64_t> Length_ms(const std::string& folder, std::string_view name) {
    return Open_folder(folder)->Length_ms(name);
  }
};

}  // namespace sorvane
