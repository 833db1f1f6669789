#include "platform/posix/folder_descriptor.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "platform/posix/error_codes.h"

namespace sorvane {

namespace {

constexpr int Folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// The folders on the way need only be searched, not read.
constexpr int Passage_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;

Unique_descriptor Walk_long_path(const std::string& path, const System_calls& calls) {
  const bool absolute = !path.empty() && path.front() == '/';
  Unique_descriptor folder(calls.open_at(AT_FDCWD, absolute ? "/" : ".", Passage_flags, 0), calls);
  if (!folder) Throw_errno(errno, path);
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string name(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (name.empty()) continue;
    const bool last = rest.find_first_not_of('/') == std::string_view::npos;
    Unique_descriptor next(
        calls.open_at(folder.Get(), name.c_str(), last ? Folder_flags : Passage_flags, 0), calls);
    if (!next) Throw_errno(errno, path);
    folder = std::move(next);
  }
  if (absolute && path.find_first_not_of('/') == std::string::npos) {
    // "/" itself: the passage to the root becomes the root opened for reading.
    Unique_descriptor root(calls.open_at(AT_FDCWD, "/", Folder_flags, 0), calls);
    if (!root) Throw_errno(errno, path);
    return root;
  }
  return folder;
}

}  // namespace

Unique_descriptor Open_folder(const std::string& path, const System_calls& calls) {
  Unique_descriptor folder(calls.open_at(AT_FDCWD, path.c_str(), Folder_flags, 0), calls);
  if (folder) return folder;
  if (errno != ENAMETOOLONG) Throw_errno(errno, path);
  return Walk_long_path(path, calls);
}

}  // namespace sorvane
