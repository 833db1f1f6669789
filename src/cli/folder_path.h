#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The folder named on the command line in the form the engine takes: absolute against
// `current_folder`, "." and ".." folded, no repeated or trailing "/" ("/" itself excepted).
// The folding is done on the text alone: links are not followed, so "link/.." is the folder
// that holds the link, and every name keeps its case.
std::string Folded_directory(std::string_view folder, std::string_view current_folder);

}  // namespace sorvane
