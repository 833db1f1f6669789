#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/drive_menu_model.h"

namespace sorvane {

// The root of the drive that holds an absolute folder, as the folder tree shows it: a drive
// letter's root in lower case ("c:\" for "C:\Musique"), or a share's "\\server\share".
std::string Drive_root_of_folder(std::string_view folder);

// `folder` with its drive's root as Drive_root_of_folder gives it, the rest in its own case, so
// that the tree finds the folder below the root it shows.
std::string With_drive_root_of_tree(std::string_view folder);

// The drive letters of the system, as the drive menu offers them.
class Windows_drive_source final : public Drive_source {
 public:
  std::vector<Drive_item> Drives() override;
};

}  // namespace sorvane
