#include "platform/windows/windows_directory_search.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "support/error_text.h"
#include "support/search_entries.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using ::testing::ElementsAre;
using testing::Error_text_of;
using testing::Find;
using ::testing::IsEmpty;
using testing::Names;
using testing::Temp_folder;

Search_result Search(const std::string& folder, const std::string& mask = "*.*",
                     Search_filter filter = Search_filter::Any_entry,
                     Entry_details details = Entry_details::Names_only) {
  Windows_directory_search search;
  return search.Search(folder, mask, filter, details);
}

void Set_attributes(const Temp_folder& folder, const std::string& name, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(Wide(folder.Directory() + "\\" + name).c_str(), attributes));
}

// Beside the hidden attribute (the contract suite's), the system attribute: shown as such, and
// left out by the filter.
TEST(Windows_directory_search, KeepsTheSystemAttributeAndTheFilterLeavesItOut) {
  Temp_folder folder;
  folder.Write_file("visible.txt");
  folder.Write_file("boot.sys");
  Set_attributes(folder, "boot.sys", FILE_ATTRIBUTE_SYSTEM);
  const auto all = Search(folder.Directory());
  ASSERT_THAT(Names(all), ElementsAre(".", "..", "boot.sys", "visible.txt"));
  EXPECT_EQ(Find(all, "boot.sys")->attributes & Attribute_system, Attribute_system);
  EXPECT_TRUE(Find(all, "boot.sys")->Is_hidden_or_system());
  EXPECT_FALSE(Find(all, "visible.txt")->Is_hidden_or_system());
  EXPECT_THAT(Names(Search(folder.Directory(), "*.*", Search_filter::Not_hidden_entries)),
              ElementsAre(".", "..", "visible.txt"));
}

// A walk down a tree lists a link to a folder but does not enter it: the search marks it.
TEST(Windows_directory_search, MarksALinkToAFolder) {
  Temp_folder folder;
  folder.Make_folder("sub");
  const auto link = folder.Path() / "link_to_sub";
  // Wine 8 answers that it made the link, and makes none.
  if (!::CreateSymbolicLinkW(
          link.c_str(), (folder.Path() / "sub").c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "this system makes no symbolic link here";
  }
  const auto all = Search(folder.Directory());
  ASSERT_TRUE(Find(all, "link_to_sub"));
  EXPECT_TRUE(Find(all, "link_to_sub")->Is_folder());
  EXPECT_TRUE(Find(all, "link_to_sub")->Is_link());
  EXPECT_FALSE(Find(all, "sub")->Is_link());
  Windows_directory_search search;
  EXPECT_THAT(search.Sub_folders_to_walk(folder.Directory()).names, ElementsAre("sub"));
}

// The tests run in Central European time (TZ, which Wine turns into the Windows zone): each
// time must read with the offset of its own date, summer or winter, whatever today's is, and
// the days on which the clocks change must read as the zone's rules say, second by second.
TEST(Windows_directory_search, ReadsEachTimeWithTheOffsetInForceOnItsDate) {
  const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm fields = testing::Calendar_time(year, month, day, hour, minute, second);
    return _mkgmtime(&fields);
  };
  struct Case {
    std::time_t when;
    Local_date_time local;
    int utc_offset_minutes;
  };
  const Case cases[] = {
      {utc(2021, 7, 14, 11, 45, 31), {2021, 7, 14, 13, 45, 31}, 120},
      {utc(1999, 12, 31, 22, 59, 59), {1999, 12, 31, 23, 59, 59}, 60},
      {utc(2021, 7, 14, 3, 0, 0), {2021, 7, 14, 5, 0, 0}, 120},  // the same summer day
      // Clocks go forward at 01:00 UTC on 26 March 2023 (02:00 becomes 03:00)...
      {utc(2023, 3, 26, 0, 59, 59), {2023, 3, 26, 1, 59, 59}, 60},
      {utc(2023, 3, 26, 1, 0, 0), {2023, 3, 26, 3, 0, 0}, 120},
      {utc(2023, 3, 26, 21, 59, 59), {2023, 3, 26, 23, 59, 59}, 120},
      // ...and back at 01:00 UTC on 29 October (03:00 becomes 02:00 again).
      {utc(2023, 10, 29, 0, 30, 0), {2023, 10, 29, 2, 30, 0}, 120},
      {utc(2023, 10, 29, 1, 30, 0), {2023, 10, 29, 2, 30, 0}, 60},
      {utc(2023, 10, 29, 22, 59, 59), {2023, 10, 29, 23, 59, 59}, 60},
  };
  Temp_folder folder;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "f" + std::to_string(i);
    folder.Write_file(name);
    folder.Set_time(name, cases[i].when);
  }
  const auto entries =
      Search(folder.Directory(), "*.*", Search_filter::Any_entry, Entry_details::Size_and_time);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto entry = Find(entries, "f" + std::to_string(i));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->last_write, cases[i].local) << "case " << i;
    EXPECT_EQ(entry->utc_offset_minutes, cases[i].utc_offset_minutes) << "case " << i;
  }
}

// Find data whose last-write time is the one a test pins by the entry's name, so that the search
// meets file times that no file system under the tests would keep.
std::vector<std::pair<std::wstring, FILETIME>> pinned_times;

void Pin_time(WIN32_FIND_DATAW* found) {
  for (const auto& [name, time] : pinned_times) {
    if (name == found->cFileName) found->ftLastWriteTime = time;
  }
}

HANDLE Find_first_pinned(const wchar_t* pattern, WIN32_FIND_DATAW* found) {
  const HANDLE search =
      ::FindFirstFileExW(pattern, FindExInfoBasic, found, FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) Pin_time(found);
  return search;
}

BOOL Find_next_pinned(HANDLE search, WIN32_FIND_DATAW* found) {
  const BOOL more = ::FindNextFileW(search, found);
  if (more) Pin_time(found);
  return more;
}

FILETIME File_time_of(std::uint64_t ticks) {
  return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// The file time of a moment given in UTC, up to the year 30827 that a file time reaches.
FILETIME File_time_of_utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  const SYSTEMTIME utc{year, month, 0, day, hour, minute, second, 0};
  FILETIME time{};
  EXPECT_TRUE(::SystemTimeToFileTime(&utc, &time));
  return time;
}

// A file time reaches the year 30827, far beyond what the listings show: a year after 9999, or
// a time the system cannot convert (from 2^63), is no date at all, as on Linux.
TEST(Windows_directory_search, ATimeNoListingCanShowIsNoDate) {
  struct Case {
    FILETIME time;
    std::optional<Local_date_time> shown;
  };
  const Case cases[] = {
      {File_time_of_utc(9999, 12, 31, 22, 59, 59), Local_date_time{9999, 12, 31, 23, 59, 59}},
      {File_time_of_utc(9999, 12, 31, 23, 0, 0), std::nullopt},
      {File_time_of_utc(30827, 12, 31, 23, 59, 59), std::nullopt},
      {File_time_of(std::uint64_t{1} << 63), std::nullopt},
      {File_time_of(~std::uint64_t{0}), std::nullopt},
      {File_time_of_utc(2024, 3, 7, 12, 5, 9), Local_date_time{2024, 3, 7, 13, 5, 9}},
  };
  Temp_folder folder;
  pinned_times.clear();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "f" + std::to_string(i);
    folder.Write_file(name);
    pinned_times.emplace_back(Wide(name), cases[i].time);
  }
  Windows_directory_search search({&Find_first_pinned, &Find_next_pinned});
  const auto entries = search.Search(folder.Directory(), "*.*", Search_filter::Any_entry,
                                     Entry_details::Size_and_time);
  pinned_times.clear();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto entry = Find(entries, "f" + std::to_string(i));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->last_write, cases[i].shown) << "case " << i;
  }
}

// Find calls that fail where a real disk or network could: the first one finds no file at all
// (an empty drive's root has no "." and ".."), or the reading stops part-way.
HANDLE Find_no_file(const wchar_t*, WIN32_FIND_DATAW*) {
  ::SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

HANDLE Find_first_for_real(const wchar_t* pattern, WIN32_FIND_DATAW* found) {
  return ::FindFirstFileExW(pattern, FindExInfoBasic, found, FindExSearchNameMatch, nullptr, 0);
}

BOOL Find_next_for_real(HANDLE search, WIN32_FIND_DATAW* found) {
  return ::FindNextFileW(search, found);
}

BOOL Lose_the_network_after_the_first(HANDLE, WIN32_FIND_DATAW*) {
  ::SetLastError(ERROR_NETNAME_DELETED);
  return FALSE;
}

TEST(Windows_directory_search, AnEmptyRootYieldsNothingAndAReadFailingPartWayFails) {
  Temp_folder folder;
  folder.Write_file("a.txt");
  Windows_directory_search empty_root({&Find_no_file, &Find_next_for_real});
  EXPECT_THAT(empty_root.Search(folder.Directory(), "*.*", Search_filter::Any_entry,
                                Entry_details::Names_only),
              IsEmpty());
  Windows_directory_search cut({&Find_first_for_real, &Lose_the_network_after_the_first});
  EXPECT_EQ(Error_text_of([&] {
              cut.Search(folder.Directory(), "*.*", Search_filter::Any_entry,
                         Entry_details::Names_only);
            }),
            "Connexion réseau perdue.");
}

TEST(Windows_directory_search, ADrivesRootHasNoDotEntriesAndItsSubFoldersJoinWithTwoBackslashes) {
  const auto names = Names(Search("C:\\"));
  EXPECT_THAT(names, ::testing::Contains("windows"));
  EXPECT_THAT(names, ::testing::Not(::testing::Contains(".")));
  // The runs join a folder and a name without looking at how the folder ends.
  EXPECT_THAT(Names(Search("C:\\\\windows", "system32")), ElementsAre("system32"));
}

TEST(Windows_directory_search, ListsAFolderPastMaxPath) {
  Temp_folder folder;
  std::string deep = folder.Directory();
  while (deep.size() < 400) {
    deep += "\\" + std::string(60, 'd');
    ASSERT_TRUE(::CreateDirectoryW(Wide("\\\\?\\" + deep).c_str(), nullptr)) << deep.size();
  }
  const HANDLE file = ::CreateFileW(Wide("\\\\?\\" + deep + "\\été.txt").c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ::CloseHandle(file);
  EXPECT_THAT(Names(Search(deep)), ElementsAre(".", "..", "été.txt"));
}

// A walk down a tree joins each folder's path from its parent's, past MAX_PATH too, where the
// search gives the system the "\\?\" form of the path.
TEST(Windows_directory_search, WalksATreeDeeperThanMaxPath) {
  Temp_folder folder;
  const std::string level(40, 'n');
  std::string deep = folder.Directory();
  for (int depth = 0; depth < 12; ++depth) {
    deep += "\\" + level;
    ASSERT_TRUE(::CreateDirectoryW(Wide("\\\\?\\" + deep).c_str(), nullptr)) << deep.size();
    const HANDLE file = ::CreateFileW(Wide("\\\\?\\" + deep + "\\f.txt").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
  }
  ASSERT_GT(deep.size(), std::size_t{MAX_PATH});
  Windows_directory_search search;
  const auto run = search.Begin_run();
  std::string path = folder.Directory();
  for (int depth = 0; depth <= 12; ++depth) {
    SCOPED_TRACE(depth);
    const auto walked =
        search.Walk_folder(path, depth == 0 ? Folder_link::Followed : Folder_link::Refused, "*.*",
                           Search_filter::Any_entry, Entry_details::Size_and_time);
    if (depth == 12) {
      EXPECT_THAT(Names(walked.entries), ElementsAre(".", "..", "f.txt"));
      EXPECT_THAT(walked.below.names, IsEmpty());
      break;
    }
    ASSERT_THAT(walked.below.names, ElementsAre(level));
    path += "\\" + walked.below.names[0];
  }
  EXPECT_EQ(path, deep);
}

}  // namespace
}  // namespace sorvane
