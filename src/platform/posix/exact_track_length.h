#pragma once

#include <memory>
#include <string>

#include "listing/track_length.h"
#include "platform/posix/folder_descriptor_cache.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The playing time of track files, read by Sorvane's own readers from the files' headers and
// frames. The folder is opened once, however deep it lies (from the folders that the search
// holds while a run lasts, when it shares them), and each track by its name from it; only
// regular files are opened.
class Exact_track_length_probe final : public Track_length_probe {
 public:
  explicit Exact_track_length_probe(const System_calls& calls = Real_system_calls(),
                                    std::shared_ptr<Folder_descriptor_cache> folders = nullptr)
      : calls_(calls), folders_(std::move(folders)) {}

  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override;

 private:
  const System_calls& calls_;
  std::shared_ptr<Folder_descriptor_cache> folders_;
};

}  // namespace sorvane
