/*
 * Makes a folder path absolute by text alone: a relative one is joined to the current folder, then
 * its names are stacked and ".." takes the last one off.
 */
#include "ui/folder_path.h"

#include <algorithm>
#include <vector>

namespace sorvane {

std::string Absolute_folder(std::string_view folder, std::string_view current_folder) {
  std::string joined;
  if (!folder.starts_with('/')) {
    joined.append(current_folder);
    joined += '/';
  }
  joined.append(folder);

  std::vector<std::string_view> names;
  const std::string_view path = joined;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view name = path.substr(begin, end - begin);
    if (name == "..") {
      // At the root, ".." has nothing to remove: "/../a" gives "/a".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    // After the last name this passes the size, which ends the loop.
    begin = end + 1;
  }
  if (names.empty()) return "/";
  std::string absolute;
  for (const auto name : names) {
    absolute += '/';
    absolute.append(name);
  }
  return absolute;
}

}  // namespace sorvane
