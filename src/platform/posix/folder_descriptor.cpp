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

int Last_flags(Folder_link link) {
  return Folder_flags | (link == Folder_link::Refused ? O_NOFOLLOW : 0);
}

// Walks `rest` one name at a time from `folder`, each step relative to the one before, adding
// `passage_extra` to the passages' flags; the last name is opened for reading.
Unique_descriptor Walk_names(Unique_descriptor folder, std::string_view rest,
                             const std::string& path, int passage_extra, Folder_link link,
                             const System_calls& calls) {
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string name(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (name.empty()) continue;
    const bool last = rest.find_first_not_of('/') == std::string_view::npos;
    Unique_descriptor next(
        calls.open_at(folder.Get(), name.c_str(),
                      last ? Last_flags(link) : Passage_flags | passage_extra, 0),
        calls);
    if (!next) Throw_errno(errno, path);
    folder = std::move(next);
  }
  return folder;
}

Unique_descriptor Walk_long_path(const std::string& path, Folder_link link,
                                 const System_calls& calls) {
  const bool absolute = !path.empty() && path.front() == '/';
  if (absolute && path.find_first_not_of('/') == std::string::npos) {
    Unique_descriptor root(calls.open_at(AT_FDCWD, "/", Folder_flags, 0), calls);
    if (!root) Throw_errno(errno, path);
    return root;
  }
  Unique_descriptor start(calls.open_at(AT_FDCWD, absolute ? "/" : ".", Passage_flags, 0), calls);
  if (!start) Throw_errno(errno, path);
  // The path the user gave may hold links on its way, as any path may.
  return Walk_names(std::move(start), path, path, 0, link, calls);
}

}  // namespace

Unique_descriptor Open_folder(const std::string& path, const System_calls& calls,
                              Folder_link link) {
  Unique_descriptor folder(calls.open_at(AT_FDCWD, path.c_str(), Last_flags(link), 0), calls);
  if (folder) return folder;
  if (errno != ENAMETOOLONG) Throw_errno(errno, path);
  return Walk_long_path(path, link, calls);
}

Unique_descriptor Open_folder_below(int from, std::string_view relative, const std::string& path,
                                    Folder_link link, const System_calls& calls) {
  Unique_descriptor start(calls.open_at(from, ".", Passage_flags, 0), calls);
  if (!start) Throw_errno(errno, path);
  return Walk_names(std::move(start), relative, path, O_NOFOLLOW, link, calls);
}

}  // namespace sorvane
