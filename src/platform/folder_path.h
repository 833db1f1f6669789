#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The folder named on the command line in the form the engine takes, in the system's own form:
// absolute against `current_folder`, "." and ".." folded, no repeated or trailing separator but
// at a root ("/" on Linux; "C:\" on Windows). Links are not followed, so "link/.." is the folder
// that holds the link, and every name keeps its case.
std::string Folded_directory(std::string_view folder, std::string_view current_folder);

// Whether `folder` is named without the current folder ("/x"; "C:\x" or "\\server\share" on
// Windows), so that Folded_directory does not look at the current folder for it.
bool Is_absolute_folder(std::string_view folder);

}  // namespace sorvane
