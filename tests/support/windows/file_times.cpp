// Pinning an entry's last-write time with the system's own calls. The local time is read with
// the zone's rules for its year, as the directory search reads it back.
#include <windows.h>

#include <stdexcept>

#include "support/temp_folder.h"

namespace sorvane::testing {

namespace {

// Seconds from 1601, where file times begin, to 1970, where time_t begins.
constexpr std::int64_t Seconds_1601_to_1970 = 11'644'473'600;

void Set_file_time(const std::filesystem::path& path, const FILETIME& when) {
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too.
  const HANDLE entry = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool set =
      entry != INVALID_HANDLE_VALUE && ::SetFileTime(entry, nullptr, &when, &when) != 0;
  if (entry != INVALID_HANDLE_VALUE) ::CloseHandle(entry);
  if (!set) throw std::runtime_error("cannot set the time of " + Utf8_of_path(path));
}

}  // namespace

void Temp_folder::Set_local_time(std::string_view relative, int year, int month, int day, int hour,
                                 int minute, int second) {
  const SYSTEMTIME local{static_cast<WORD>(year),
                         static_cast<WORD>(month),
                         0,
                         static_cast<WORD>(day),
                         static_cast<WORD>(hour),
                         static_cast<WORD>(minute),
                         static_cast<WORD>(second),
                         0};
  TIME_ZONE_INFORMATION rules{};
  SYSTEMTIME utc{};
  FILETIME when{};
  if (!::GetTimeZoneInformationForYear(static_cast<USHORT>(year), nullptr, &rules) ||
      !::TzSpecificLocalTimeToSystemTime(&rules, &local, &utc) ||
      !::SystemTimeToFileTime(&utc, &when)) {
    throw std::runtime_error("cannot convert a local time");
  }
  Set_file_time(path_ / Path_of_utf8(relative), when);
}

void Temp_folder::Set_time(std::string_view relative, std::time_t when) {
  const auto ticks = static_cast<std::uint64_t>(when + Seconds_1601_to_1970) * 10'000'000;
  const FILETIME file_time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
  Set_file_time(path_ / Path_of_utf8(relative), file_time);
}

}  // namespace sorvane::testing
