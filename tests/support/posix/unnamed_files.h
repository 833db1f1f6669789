#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace sorvane::testing {

// Whether the file system that holds `folder` makes files without a name (O_TMPFILE), which a
// listing is written to before it is whole where it can.
inline bool Unnamed_files_allowed(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace sorvane::testing
