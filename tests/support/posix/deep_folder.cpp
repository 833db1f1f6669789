/*
 * Makes a chain of equally named folders and later removes it, using one open descriptor as the
 * current place and passing only single names to the system. The constructor goes down and records
 * each level, Add reopens the chain to reach its bottom, and the destructor empties the bottom and
 * climbs back up. The base folder must exist beforehand and is left in place.
 */
#include "support/posix/deep_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace sorvane::testing {

namespace {

constexpr int Folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens the folder `depth` levels down the chain; the caller closes it.
int Open_level(const std::string& base, const std::vector<std::string>& levels, std::size_t depth) {
  int folder = ::open(base.c_str(), Folder_flags);
  for (std::size_t i = 0; i < depth && folder >= 0; ++i) {
    // A failed step leaves -1 in `folder`, which ends the loop and leads to the exception below.
    const int next = ::openat(folder, levels[i].c_str(), Folder_flags);
    ::close(folder);
    folder = next;
  }
  if (folder < 0) throw std::runtime_error("cannot open a level of the deep folder");
  return folder;
}

}  // namespace

Deep_folder::Deep_folder(const std::filesystem::path& base, std::size_t at_least_bytes,
                         std::size_t name_length)
    : base_(base.string()), path_(base_) {
  const std::string level(name_length, 'd');
  int folder = Open_level(base_, levels_, 0);
  // The path ends strictly longer than `at_least_bytes`. With a base of 10 bytes, names of 200 and
  // a limit of 400, it grows to 211 and then 412, which makes two levels.
  while (path_.size() <= at_least_bytes) {
    const int next = ::mkdirat(folder, level.c_str(), 0755) == 0
                         ? ::openat(folder, level.c_str(), Folder_flags)
                         : -1;
    ::close(folder);
    if (next < 0) throw std::runtime_error("cannot make a level of the deep folder");
    folder = next;
    levels_.push_back(level);
    path_ += "/" + level;
  }
  ::close(folder);
}

// Removed from the bottom up, each level from the one above it, reached by "..".
Deep_folder::~Deep_folder() {
  int folder = Open_level(base_, levels_, levels_.size());
  // Added entries go first, since a folder can be removed only once it is empty; unlinkat needs
  // AT_REMOVEDIR for a folder and refuses it for a file.
  for (std::size_t i = 0; i < added_.size(); ++i) {
    ::unlinkat(folder, added_[i].c_str(), added_folders_[i] ? AT_REMOVEDIR : 0);
  }
  for (std::size_t depth = levels_.size(); depth > 0 && folder >= 0; --depth) {
    const int above = ::openat(folder, "..", Folder_flags);
    ::close(folder);
    folder = above;
    if (folder >= 0) ::unlinkat(folder, levels_[depth - 1].c_str(), AT_REMOVEDIR);
  }
  if (folder >= 0) ::close(folder);
}

void Deep_folder::Add(const std::string& name, std::string_view contents, bool folder) {
  const int bottom = Open_level(base_, levels_, levels_.size());
  if (folder) {
    ::mkdirat(bottom, name.c_str(), 0755);
  } else {
    const int file = ::openat(bottom, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
      if (::write(file, contents.data(), contents.size()) < 0) {
        ::close(file);
        ::close(bottom);
        throw std::runtime_error("cannot write in the deep folder");
      }
      ::close(file);
    }
  }
  ::close(bottom);
  // Both lists grow together, as the destructor reads them by the same index.
  added_.push_back(name);
  added_folders_.push_back(folder);
}

}  // namespace sorvane::testing
