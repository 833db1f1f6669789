// Pinning an entry's last-write time with the system's own calls.
#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

#include "support/temp_folder.h"

namespace sorvane::testing {

void Temp_folder::Set_local_time(std::string_view relative, int year, int month, int day, int hour,
                                 int minute, int second) {
  // Not const, because mktime takes the fields as local time and writes the normalised values back
  // into them.
  std::tm local = Calendar_time(year, month, day, hour, minute, second);
  Set_time(relative, std::mktime(&local));
}

void Temp_folder::Set_time(std::string_view relative, std::time_t when) {
  // The first entry is the access time and the second the last-write time; both get the same
  // value.
  const timespec times[2] = {{when, 0}, {when, 0}};
  const auto full = path_ / Path_of_utf8(relative);
  // With this flag a symbolic link gets the time itself, not its target.
  if (::utimensat(AT_FDCWD, full.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    throw std::runtime_error("cannot set the time of " + full.string());
  }
}

}  // namespace sorvane::testing
