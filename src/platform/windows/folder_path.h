#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The folder tree's forms of Windows paths. The tree shows a drive letter's root in lower case,
// as its folders; a share's root keeps its names.

// The root of the drive that holds an absolute folder, as the tree shows it: a drive letter's
// root in lower case ("c:\" for "C:\Musique" or "C:"), or a share's "\\server\share".
std::string Drive_root_of_folder(std::string_view folder);

// `folder` below its root as Drive_root_of_folder gives it, the rest in its own case, so that
// the tree finds the folder below the root it shows.
std::string With_drive_root_of_tree(std::string_view folder);

}  // namespace sorvane
