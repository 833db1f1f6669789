/*
 * Folds a folder path as text, without asking the file system: names are gathered on a stack, with
 * the current folder's put first when the path is relative, then joined again behind slashes.
 */
#include "platform/folder_path.h"

#include <vector>

namespace sorvane {

namespace {

void Fold_into(std::vector<std::string_view>& names, std::string_view path) {
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(begin, end - begin);
    if (name == "..") {
      // Above "/" there is nothing: "/.." is "/" again.
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    begin = end + 1;
  }
}

}  // namespace

bool Is_absolute_folder(std::string_view folder) {
  return folder.starts_with('/');
}

// With "/a/b" as current folder, "../x" stacks a and b, drops b, adds x and gives "/a/x".
std::string Folded_directory(std::string_view folder, std::string_view current_folder) {
  std::vector<std::string_view> names;
  if (!folder.starts_with('/')) Fold_into(names, current_folder);
  Fold_into(names, folder);
  if (names.empty()) return "/";
  std::string path;
  for (const auto name : names) {
    path += '/';
    path.append(name);
  }
  return path;
}

}  // namespace sorvane
