/*
 * Answers the drive source interface by passing each request on to free functions, and holds no
 * state of its own.
 */
#include "win32/system_drives.h"

#include "platform/windows/drives.h"
#include "platform/windows/folder_path.h"

namespace sorvane {

std::vector<Drive> System_drive_source::Drives() {
  return System_drives();
}

Folder_in_tree System_drive_source::Place_of_folder(const std::string& folder) {
  return {Drive_root_of_folder(folder), With_drive_root_of_tree(folder)};
}

}  // namespace sorvane
