#pragma once

#include <memory>
#include <string>

#include "listing/track_length.h"

namespace sorvane {

// Measures tracks with TagLib. As with the original multimedia devices, the kind of a file is
// chosen by its extension alone: a track whose name merely contains ".wav" before another
// extension is not measured, whatever it holds.
class Taglib_track_length_probe final : public Track_length_probe {
 public:
  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override;
};

}  // namespace sorvane
