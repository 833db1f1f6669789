#pragma once

#include <vector>

#include "platform/drive_menu.h"

namespace sorvane {

// A drive letter and the type the system gives its root.
struct Drive_root {
  char letter = 'a';  // 'a' to 'z'
  Drive_type type = Drive_type::Undetermined;
};

// The menu of usable drives: one item per removable, fixed or remote drive, from a to z; the
// caption is the root as the menu shows it ("c:\", a lower-case letter), the tag the letter's
// index (0 for a, 25 for z). CD-ROM drives, RAM disks and letters without a root get none.
std::vector<Drive_item> Drive_menu_items(const std::vector<Drive_root>& drives);

// The drive letters the system has (GetLogicalDriveStringsW) and their types (GetDriveTypeW),
// from a to z.
std::vector<Drive_root> System_drives();

}  // namespace sorvane
