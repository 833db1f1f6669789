#include "platform/windows/windows_directory_search.h"

#include <cstdint>
#include <memory>

#include "names/wildcard_mask.h"
#include "platform/found_entries.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/local_time.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

HANDLE System_find_first(const wchar_t* pattern, WIN32_FIND_DATAW* found) {
  // Basic information leaves out the 8.3 short name, which Sorvane never looks at; the large
  // fetch asks the file system for many entries at a time.
  return ::FindFirstFileExW(pattern, FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

BOOL System_find_next(HANDLE search, WIN32_FIND_DATAW* found) {
  return ::FindNextFileW(search, found);
}

struct Search_closer {
  void operator()(HANDLE search) const { ::FindClose(search); }
};
using Open_search = std::unique_ptr<void, Search_closer>;

// The attribute bits the listing keeps: read-only, hidden, system, folder and archive.
constexpr DWORD Kept_attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                  FILE_ATTRIBUTE_ARCHIVE;

// A symbolic link or a junction (a folder mounted elsewhere, or another volume mounted in a
// folder); not the reparse points of files kept in the cloud or deduplicated, which are plain
// files and folders to the user. The find data give the tag of a reparse point.
bool Is_link(const WIN32_FIND_DATAW& found) {
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  constexpr DWORD Linux_subsystem_link = 0xA000001D;  // IO_REPARSE_TAG_LX_SYMLINK
  return found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
         found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT ||
         found.dwReserved0 == Linux_subsystem_link;
}

std::uint64_t Joined(DWORD high, DWORD low) {
  return (std::uint64_t{high} << 32) | low;
}

std::string Pattern_of_folder(std::string_view folder) {
  std::string pattern(folder);
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  return pattern;
}

class Entry_collector {
 public:
  Entry_collector(const Wildcard_mask& mask, Search_filter filter, Entry_details details)
      : mask_(mask), filter_(filter), details_(details), entries_(details) {}

  void Add(const WIN32_FIND_DATAW& found);
  Search_result Sorted_entries() { return entries_.Sorted_result(); }

 private:
  const Wildcard_mask& mask_;
  Search_filter filter_;
  Entry_details details_;
  Local_time_converter local_time_;
  Found_entries entries_;
};

void Entry_collector::Add(const WIN32_FIND_DATAW& found) {
  DWORD attributes = found.dwFileAttributes & Kept_attributes;
  if (filter_ == Search_filter::Not_hidden_entries &&
      (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
    return;
  }
  const std::string name = Utf8(found.cFileName);
  if (!mask_.Matches_every_name() && !mask_.Matches(name)) return;
  if (Is_link(found)) attributes |= Attribute_link;
  if (details_ == Entry_details::Names_only) {
    entries_.Add(name, static_cast<std::uint8_t>(attributes));
    return;
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::uint64_t size = folder ? 0 : Joined(found.nFileSizeHigh, found.nFileSizeLow);
  int utc_offset_minutes = 0;
  const auto last_write = local_time_.Convert(
      Joined(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime),
      utc_offset_minutes);
  entries_.Add(
      name, static_cast<std::uint8_t>(attributes),
      {static_cast<std::int64_t>(size), Search_result::Pack(last_write, utc_offset_minutes)});
}

// Whether `folder` is a folder that can be read, for a first find call that found nothing at
// all: only a drive's root has no "." and "..", so an empty root gives "no file" too.
bool Is_existing_folder(std::string_view folder) {
  const DWORD attributes = ::GetFileAttributesW(System_path(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

Windows_directory_search::Windows_directory_search()
    : calls_{&System_find_first, &System_find_next} {}

Search_result Windows_directory_search::Search(std::string_view folder, std::string_view mask_text,
                                               Search_filter filter, Entry_details details) {
  const Wildcard_mask mask(mask_text);
  WIN32_FIND_DATAW found{};
  const HANDLE first = calls_.first(System_path(Pattern_of_folder(folder)).c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND && Is_existing_folder(folder)) return {};
    Throw_system_error(error, std::string(folder));
  }
  const Open_search search(first);
  // The folder is read first, whatever the mask: a folder that cannot be read is a failure even
  // where the mask would have matched nothing in it.
  if (mask.Matches_no_name()) return {};
  Entry_collector collector(mask, filter, details);
  do {
    collector.Add(found);
  } while (calls_.next(search.get(), &found));
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    Throw_system_error(error, std::string(folder));
  }
  return collector.Sorted_entries();
}

}  // namespace sorvane
