#pragma once

#include <vector>

#include "platform/drives.h"

namespace sorvane {

// The drive letters the system has (GetLogicalDriveStringsW) and their types (GetDriveTypeW),
// from a to z; each root as the folder tree shows it, a lower-case letter ("c:\").
std::vector<Drive> System_drives();

}  // namespace sorvane
