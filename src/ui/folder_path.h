#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// `folder` as an absolute path without "." or ".." names, repeated or trailing "/": taken
// relative to `current_folder` (absolute) unless it begins with "/". The names are taken as
// written, as a shell's `cd` does, without a look at the file system: "a/../b" is "b" even
// where "a" is a link.
std::string Absolute_folder(std::string_view folder, std::string_view current_folder);

}  // namespace sorvane
