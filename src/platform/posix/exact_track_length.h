#pragma once

#include <memory>
#include <string>

#include "listing/track_length.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The playing time of track files, read by Sorvane's own readers from the files' headers and
// frames. The folder is opened once, however deep it lies, and each track by its name from it;
// only regular files are opened.
class Exact_track_length_probe final : public Track_length_probe {
 public:
  explicit Exact_track_length_probe(const System_calls& calls = Real_system_calls())
      : calls_(calls) {}

  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override;

 private:
  const System_calls& calls_;
};

}  // namespace sorvane
