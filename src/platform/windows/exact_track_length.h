#pragma once

#include <memory>
#include <string>

#include "listing/track_length.h"

namespace sorvane {

// The playing time of track files, read by Sorvane's own readers from the files' headers and
// frames. Only regular files are opened, each by its full path (in its long form past
// MAX_PATH).
class Exact_track_length_probe final : public Track_length_probe {
 public:
  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override;
};

}  // namespace sorvane
