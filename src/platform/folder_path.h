#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The folder named on the command line in the form the engine takes, in the system's own form:
// absolute against `current_folder`, "." and ".." folded, no repeated or trailing separator but
// at a root ("/" on Linux; "C:\" on Windows). Links are not followed, so "link/.." is the folder
// that holds the link, and every name keeps its case.
std::string Folded_directory(std::string_view folder, std::string_view current_folder);

}  // namespace sorvane
