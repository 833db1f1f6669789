/*
 * Finds a folder in shared memory for tests of extreme file times, and sets such times with a
 * check that they were kept.
 */
#include "support/posix/far_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace sorvane::testing {

std::unique_ptr<Temp_folder> Folder_keeping_any_time() {
  std::error_code error;
  if (!std::filesystem::is_directory("/dev/shm", error)) return nullptr;
  try {
    return std::make_unique<Temp_folder>("/dev/shm");
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Set_far_time(const Temp_folder& folder, std::string_view relative, std::int64_t seconds) {
  const auto path = folder.Path() / Path_of_utf8(relative);
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  struct stat status;
  // The time is read back because utimensat can report success although the file system stored a
  // clamped value.
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::stat(path.c_str(), &status) == 0 && status.st_mtim.tv_sec == seconds;
}

}  // namespace sorvane::testing
