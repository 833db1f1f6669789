#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The wide form of a UTF-8 path for the file calls. A path too long for the calls' MAX_PATH is
// made full and given the "\\?\" prefix, which lifts that limit; the system takes such a path
// as it stands, so it is made full (separators, "." and "..") before the prefix goes on.
std::wstring System_path(std::string_view path);

}  // namespace sorvane
