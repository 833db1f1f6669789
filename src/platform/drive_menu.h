#pragma once

#include <string>

namespace sorvane {

// The kinds of drive the drive chooser tells apart, numbered as the drive-type answers that
// Sorvane's menu rule was first written against (Windows' own GetDriveType answers).
enum class Drive_type {
  Undetermined = 0,
  No_root = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  Cdrom = 5,
  Ram_disk = 6,
};

// One item of the drive menu: the caption is the drive's root, the tag tells the drive.
struct Drive_item {
  std::string caption;
  int tag = 0;
};

}  // namespace sorvane
