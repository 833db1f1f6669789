#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::testing {

// A chain of folders under `base` whose path is longer than the system takes in one call, made
// and removed one level at a time relative to the level above (a path call on it would fail
// with ENAMETOOLONG, so the usual helpers can neither make nor remove it). Each level's name is
// `name_length` letters long, so that shorter names make more levels.
class Deep_folder {
 public:
  Deep_folder(const std::filesystem::path& base, std::size_t at_least_bytes,
              std::size_t name_length = 200);
  ~Deep_folder();
  Deep_folder(const Deep_folder&) = delete;
  Deep_folder& operator=(const Deep_folder&) = delete;

  // The full path of the deepest folder.
  const std::string& Path() const { return path_; }
  std::size_t Levels() const { return levels_.size(); }
  // Makes a file in the deepest folder, or a folder when `folder` is set.
  void Add(const std::string& name, std::string_view contents = {}, bool folder = false);

 private:
  std::string base_;
  std::vector<std::string> levels_;
  std::vector<std::string> added_;
  std::vector<bool> added_folders_;
  std::string path_;
};

}  // namespace sorvane::testing
