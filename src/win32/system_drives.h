#pragma once

#include <string>
#include <vector>

#include "ui/drive_menu_model.h"

namespace sorvane {

// The drives as the system gives them: its drive letters, and the drive letter or share that
// holds a folder (Drive_root_of_folder).
class System_drive_source final : public Drive_source {
 public:
  std::vector<Drive> Drives() override;
  Folder_in_tree Place_of_folder(const std::string& folder) override;
};

}  // namespace sorvane
