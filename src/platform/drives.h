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

// A drive as the system offers it: its root ("c:\", a mount point) and its kind.
struct Drive {
  std::string root;
  Drive_type type = Drive_type::Undetermined;
};

}  // namespace sorvane
