#include "platform/posix/posix_directory_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "support/posix/deep_folder.h"
#include "support/posix/far_times.h"
#include "support/posix/faulty_system_calls.h"
#include "support/search_entries.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Find;
using ::testing::IsEmpty;
using testing::Names;
using testing::Temp_folder;

// Searches "folder/mask", split at the last "/" for the tests' convenience.
Search_result Search(const std::string& pattern, Search_filter filter = Search_filter::Any_entry,
                     Entry_details details = Entry_details::Names_only,
                     const System_calls& calls = Real_system_calls()) {
  const auto last = pattern.rfind('/');
  const std::string folder = last == 0 ? "/" : pattern.substr(0, last);
  Posix_directory_search search(calls);
  return search.Search(folder, pattern.substr(last + 1), filter, details);
}

// The text and the path of the failure that `action` throws.
template <typename Action>
std::pair<std::string, std::string> Failure_of(Action&& action) {
  try {
    action();
  } catch (const Listing_error& error) {
    return {error.what(), error.Path()};
  }
  return {"no failure", ""};
}

void Make_link(const Temp_folder& folder, const std::string& target, const std::string& link) {
  std::filesystem::create_symlink(target, folder.Path() / link);
}

// Names that fold alike, which a file system that tells case apart holds side by side, come in
// the order of their bytes; a byte that begins no UTF-8 sequence sorts as itself.
TEST(Posix_directory_search, Orders_names_that_fold_alike_by_their_bytes) {
  Temp_folder folder;
  for (const char* name : {"b.txt", "a.txt", "B.txt", "A.txt", "ab", "caf\xE9", "cafe"}) {
    folder.Write_file(name);
  }
  EXPECT_THAT(Names(Search(folder.Directory() + "/*.*")),
              ElementsAre(".", "..", "A.txt", "a.txt", "ab", "B.txt", "b.txt", "cafe", "caf\xE9"));
}

class Posix_directory_search_details : public ::testing::TestWithParam<Entry_details> {};

TEST_P(Posix_directory_search_details, Sets_the_folder_bit_for_folders_and_links_to_them) {
  Temp_folder folder;
  folder.Make_folder("sub");
  folder.Write_file("file", "abc");
  Make_link(folder, "sub", "link_to_sub");
  Make_link(folder, "file", "link_to_file");
  Make_link(folder, "gone", "dangling");
  const auto entries = Search(folder.Directory() + "/*.*", Search_filter::Any_entry, GetParam());

  EXPECT_THAT(Names(entries),
              ElementsAre(".", "..", "dangling", "file", "link_to_file", "link_to_sub", "sub"));
  for (const auto& entry : entries) {
    const bool folder_expected = entry.name == "." || entry.name == ".." || entry.name == "sub" ||
                                 entry.name == "link_to_sub";
    EXPECT_EQ(entry.Is_folder(), folder_expected) << entry.name;
    EXPECT_EQ(entry.Is_link(), entry.name.starts_with("link") || entry.name == "dangling")
        << entry.name;
  }
  // A link to a file has the size of the file.
  if (GetParam() == Entry_details::Size_and_time) {
    EXPECT_EQ(Find(entries, "link_to_file")->size, 3);
  }
}

// Some file systems give no entry types: the search asks, and still tells a link to a folder
// from a folder.
dirent* Read_folder_without_types(DIR* stream) {
  dirent* entry = ::readdir(stream);
  if (entry != nullptr) entry->d_type = DT_UNKNOWN;
  return entry;
}

TEST(Posix_directory_search, Tells_links_from_folders_where_readdir_gives_no_types) {
  Temp_folder folder;
  folder.Make_folder("sub");
  folder.Write_file("file");
  Make_link(folder, "sub", "link_to_sub");
  Make_link(folder, "file", "link_to_file");
  System_calls untyped = Real_system_calls();
  untyped.read_folder = &Read_folder_without_types;
  const auto entries = Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                              Entry_details::Names_only, untyped);
  const auto bits = [&](const char* name) {
    return Find(entries, name)->attributes & (Attribute_folder | Attribute_link);
  };
  EXPECT_EQ(bits("sub"), Attribute_folder);
  EXPECT_EQ(bits("file"), 0U);
  EXPECT_EQ(bits("link_to_sub"), Attribute_folder | Attribute_link);
  EXPECT_EQ(bits("link_to_file"), Attribute_link);
}

// A walk down a tree enters folders only, never links nor hidden folders, and learns where
// each folder lies, so that one folder reached by two paths is known as one.
TEST(Posix_directory_search, Gives_the_folders_a_walk_enters_and_where_the_folder_lies) {
  Temp_folder folder;
  folder.Make_folder("b");
  folder.Make_folder("a");
  folder.Make_folder(".hidden");
  folder.Write_file("file");
  Make_link(folder, "a", "link_to_a");
  Posix_directory_search search;
  const auto top = search.Sub_folders_to_walk(folder.Directory());
  EXPECT_THAT(top.names, ElementsAre("a", "b"));
  const auto a = search.Sub_folders_to_walk(folder.Directory() + "/a");
  const auto a_again = search.Sub_folders_to_walk(folder.Directory() + "/link_to_a");
  const auto b = search.Sub_folders_to_walk(folder.Directory() + "/b");
  ASSERT_TRUE(top.identity && a.identity && a_again.identity && b.identity);
  EXPECT_EQ(*a.identity, *a_again.identity);
  EXPECT_NE(*a.identity, *b.identity);
  EXPECT_NE(*a.identity, *top.identity);
  EXPECT_EQ(Failure_of([&] { search.Sub_folders_to_walk(folder.Directory() + "/gone"); }),
            std::make_pair(std::string("Fichier introuvable."), folder.Directory() + "/gone"));
}

INSTANTIATE_TEST_SUITE_P(Both, Posix_directory_search_details,
                         ::testing::Values(Entry_details::Names_only,
                                           Entry_details::Size_and_time));

// Sets TZ for the life of the object and puts the old one back.
class Time_zone_for_test {
 public:
  explicit Time_zone_for_test(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~Time_zone_for_test() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Many entries share a day, so the search converts a day once and the times within it by
// arithmetic; days on which the clocks change must still read as the system reads them.
TEST(Posix_directory_search, Reads_local_times_as_the_system_does_across_clock_changes) {
  const Time_zone_for_test paris("Europe/Paris");
  const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm fields = testing::Calendar_time(year, month, day, hour, minute, second);
    return ::timegm(&fields);
  };
  // Each group in a folder of its own, so that whatever order the folder yields, times on both
  // sides of a change of clocks follow one another.
  const std::vector<std::vector<std::time_t>> groups = {
      // An ordinary day, from its first to its last second.
      {utc(2023, 6, 14, 12, 0, 0), utc(2023, 6, 13, 22, 0, 0), utc(2023, 6, 14, 21, 59, 59),
       utc(2023, 6, 14, 3, 4, 5), utc(2023, 6, 14, 22, 0, 0)},
      // Clocks go forward at 01:00 UTC (02:00 becomes 03:00 in Paris)...
      {utc(2023, 3, 25, 23, 30, 0), utc(2023, 3, 26, 0, 59, 59), utc(2023, 3, 26, 1, 0, 0),
       utc(2023, 3, 26, 21, 59, 59), utc(2023, 3, 26, 12, 0, 0)},
      // ...and back at 01:00 UTC (03:00 becomes 02:00 again).
      {utc(2023, 10, 29, 0, 30, 0), utc(2023, 10, 29, 1, 30, 0), utc(2023, 10, 28, 22, 0, 0),
       utc(2023, 10, 29, 22, 59, 59), utc(2023, 10, 29, 12, 0, 0)},
      // Before 1970 and far ahead.
      {utc(1969, 12, 31, 22, 59, 59), utc(1969, 12, 31, 12, 0, 0), utc(2100, 2, 28, 23, 0, 0)}};

  for (const auto& times : groups) {
    Temp_folder folder;
    for (std::size_t i = 0; i < times.size(); ++i) {
      const std::string name = "f" + std::to_string(i);
      folder.Write_file(name);
      folder.Set_time(name, times[i]);
    }
    const auto entries =
        Search(folder.Directory() + "/*.*", Search_filter::Any_entry, Entry_details::Size_and_time);
    for (std::size_t i = 0; i < times.size(); ++i) {
      std::tm local{};
      ASSERT_NE(::localtime_r(&times[i], &local), nullptr);
      const Local_date_time expected{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour,        local.tm_min,     local.tm_sec};
      const auto entry = Find(entries, "f" + std::to_string(i));
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->last_write, expected) << "time " << times[i];
      EXPECT_EQ(entry->utc_offset_minutes, local.tm_gmtoff / 60) << "time " << times[i];
    }
  }
}

// A time the listings cannot show is no date at all, never another one: a time the system cannot
// convert (2^62 seconds, which a tmpfs keeps) and one whose local year is before 1 or after
// 9999. The first and last seconds that can be shown are.
TEST(Posix_directory_search, A_time_no_listing_can_show_is_no_date) {
  const Time_zone_for_test paris("Europe/Paris");
  const auto folder = testing::Folder_keeping_any_time();
  if (!folder) GTEST_SKIP() << "no file system here keeps such times";
  const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm fields = testing::Calendar_time(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>(::timegm(&fields));
  };
  struct Case {
    std::int64_t seconds;
    std::optional<Local_date_time> shown;
  };
  const Case cases[] = {
      {std::int64_t{1} << 62, std::nullopt},
      {-(std::int64_t{1} << 62), std::nullopt},
      {utc(9999, 12, 31, 22, 59, 59), Local_date_time{9999, 12, 31, 23, 59, 59}},
      {utc(9999, 12, 31, 23, 0, 0), std::nullopt},
      // Paris kept its mean solar time, 9 minutes 21 seconds ahead of UTC, until 1891.
      {utc(1, 1, 1, 0, 0, 0), Local_date_time{1, 1, 1, 0, 9, 21}},
      {utc(0, 12, 31, 23, 50, 0), std::nullopt},
      {utc(2024, 3, 7, 12, 5, 9), Local_date_time{2024, 3, 7, 13, 5, 9}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "f" + std::to_string(i);
    folder->Write_file(name);
    if (!testing::Set_far_time(*folder, name, cases[i].seconds)) {
      GTEST_SKIP() << "the file system does not keep " << cases[i].seconds;
    }
  }
  const auto entries =
      Search(folder->Directory() + "/*.*", Search_filter::Any_entry, Entry_details::Size_and_time);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto entry = Find(entries, "f" + std::to_string(i));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->last_write, cases[i].shown) << "time " << cases[i].seconds;
    if (!cases[i].shown) {
      EXPECT_EQ(entry->utc_offset_minutes, 0) << "time " << cases[i].seconds;
    }
  }
}

// Beside the folders every system fails on (the contract suite's), the ones only POSIX has.
TEST(Posix_directory_search, Fails_with_the_folder_it_cannot_open) {
  Temp_folder folder;
  std::filesystem::create_symlink("loop", folder.Path() / "loop");
  const std::string dir = folder.Directory();
  struct Case {
    std::string folder;
    const char* text;
  };
  const std::vector<Case> cases = {
      {dir + "/" + std::string(300, 'n'), "Nom de fichier incorrect."},
      {dir + "/loop", "Trop de liens symboliques."},
  };
  for (const auto& c : cases) {
    for (const char* mask : {"*.*", ""}) {
      SCOPED_TRACE(c.folder + " with the mask \"" + mask + "\"");
      EXPECT_EQ(Failure_of([&] { Search(c.folder + "/" + mask); }),
                std::make_pair(std::string(c.text), c.folder));
    }
  }
}

TEST(Posix_directory_search, Fails_as_the_system_fails_to_open_or_read_the_folder) {
  Temp_folder folder;
  for (int i = 0; i < 50; ++i) folder.Write_file("f" + std::to_string(i));
  const std::string dir = folder.Directory();
  struct Case {
    const char* description;
    testing::Fault fault;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"open: I/O error", {testing::Call::Open_at, EIO}, "Erreur E/S 5."},
      {"open: too many open files", {testing::Call::Open_at, EMFILE}, "Trop de fichiers ouverts."},
      {"open: no descriptor left in the system",
       {testing::Call::Open_at, ENFILE},
       "Trop de fichiers ouverts."},
      {"the folder's stream", {testing::Call::Open_folder_stream, ENOMEM}, "Erreur E/S 12."},
      {"reading, at once", {testing::Call::Read_folder, EIO}, "Erreur E/S 5."},
      {"reading, part way", {testing::Call::Read_folder, EIO, 20}, "Erreur E/S 5."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    testing::Faulty_system_calls calls(c.fault);
    EXPECT_EQ(Failure_of([&] {
                Search(dir + "/*.*", Search_filter::Any_entry, Entry_details::Names_only,
                       calls.Calls());
              }),
              std::make_pair(std::string(c.text), dir));
    EXPECT_EQ(calls.Failures(), 1);
  }
}

TEST(Posix_directory_search, Walks_a_folder_deeper_than_the_system_takes_in_one_path) {
  Temp_folder folder;
  testing::Deep_folder chain(folder.Path(), 4200);
  const std::string& deep = chain.Path();
  ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
  chain.Add("bottom.txt", "x");
  const auto entries =
      Search(deep + "/*.*", Search_filter::Any_entry, Entry_details::Size_and_time);
  EXPECT_THAT(Names(entries), ElementsAre(".", "..", "bottom.txt"));
  EXPECT_EQ(Find(entries, "bottom.txt")->size, 1);
}

TEST(Posix_directory_search, Reads_the_root_folder_through_a_doubled_separator) {
  std::vector<std::string> expected = {".", ".."};
  for (const auto& entry : std::filesystem::directory_iterator("/")) {
    expected.push_back(entry.path().filename().string());
  }
  const auto entries = Search("//*.*");
  EXPECT_THAT(Names(entries), ::testing::UnorderedElementsAreArray(expected));
  EXPECT_THAT(Names(Search("/*.*")), ElementsAreArray(Names(entries)));
  ASSERT_TRUE(Find(entries, ".."));
  EXPECT_TRUE(Find(entries, "..")->Is_folder());
}

// A stand-in for fstatat that counts its calls.
int stat_calls = 0;
int Counting_stat_at(int folder, const char* name, struct stat* status, int flags) {
  ++stat_calls;
  return ::fstatat(folder, name, status, flags);
}

TEST(Posix_directory_search, Asks_about_entries_for_names_only_when_readdir_cannot_tell) {
  Temp_folder folder;
  folder.Write_file("a.txt", "abc");
  folder.Write_file(".hidden");
  folder.Make_folder("sub");
  System_calls counting = Real_system_calls();
  counting.stat_at = &Counting_stat_at;

  stat_calls = 0;
  const auto entries = Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                              Entry_details::Names_only, counting);
  EXPECT_THAT(Names(entries), ElementsAre(".", "..", ".hidden", "a.txt", "sub"));
  EXPECT_EQ(stat_calls, 0);

  Make_link(folder, "sub", "link");
  stat_calls = 0;
  Search(folder.Directory() + "/*.*", Search_filter::Any_entry, Entry_details::Names_only,
         counting);
  EXPECT_EQ(stat_calls, 1);
}

TEST(Posix_directory_search, Leaves_out_entries_that_vanished_before_their_details_were_read) {
  Temp_folder folder;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.Write_file(name, "abc");
  testing::Faulty_system_calls calls({testing::Call::Stat_at, ENOENT, 0, "b.txt"});
  const auto entries = Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                              Entry_details::Size_and_time, calls.Calls());
  EXPECT_THAT(Names(entries), ElementsAre(".", "..", "a.txt", "c.txt"));
  EXPECT_EQ(Find(entries, "c.txt")->size, 3);
  // Names alone need no details: nothing is left out.
  EXPECT_THAT(Names(Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                           Entry_details::Names_only, calls.Calls())),
              ElementsAre(".", "..", "a.txt", "b.txt", "c.txt"));
}

// The paths of the entries whose details could not be read, as the result tells them.
std::vector<std::string> Told_paths(const Search_result& entries) {
  std::vector<std::string> paths;
  for (const auto& told : entries.Details_not_read()) paths.push_back(told.failure.Path());
  return paths;
}

TEST(Posix_directory_search, Tells_each_entry_whose_details_cannot_be_read_in_the_listings_order) {
  Temp_folder folder;
  // Made in an order that readdir is unlikely to keep.
  for (const char* name : {"z.txt", "m.txt", "a.txt"}) folder.Write_file(name, "abc");
  for (const char* failing : {"m.txt", "z.txt"}) {
    testing::Faulty_system_calls calls({testing::Call::Stat_at, EACCES, 0, failing});
    const auto entries = Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                                Entry_details::Size_and_time, calls.Calls());
    EXPECT_THAT(Names(entries), ElementsAre(".", "..", "a.txt", "m.txt", "z.txt"));
    EXPECT_THAT(Told_paths(entries), ElementsAre(folder.Directory() + "/" + failing));
    EXPECT_STREQ(entries.Details_not_read()[0].failure.what(), "Accès au fichier refusé.");
    EXPECT_TRUE(Find(entries, failing)->Details_unknown());
    EXPECT_EQ(Find(entries, failing)->size, 0);
    EXPECT_EQ(Find(entries, "a.txt")->size, 3);
  }
}

// A file system that says it is a FUSE one, whose stats take a while and may fail for one name.
std::atomic<int> stats_at_once{0};
std::atomic<int> most_stats_at_once{0};
std::vector<std::string> failing_names;
int Share_stat_file_system(int, struct statfs* status) {
  *status = {};
  status->f_type = 0x65735546;
  return 0;
}
int Slow_stat_at(int folder, const char* name, struct stat* status, int flags) {
  const int now = ++stats_at_once;
  for (int seen = most_stats_at_once;
       now > seen && !most_stats_at_once.compare_exchange_weak(seen, now);) {
  }
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  --stats_at_once;
  if (std::find(failing_names.begin(), failing_names.end(), name) != failing_names.end()) {
    errno = EIO;
    return -1;
  }
  return ::fstatat(folder, name, status, flags);
}

TEST(Posix_directory_search, Reads_details_on_a_share_many_at_once_with_the_same_result) {
  Temp_folder folder;
  for (int i = 0; i < 300; ++i)
    folder.Write_file("f" + std::to_string(i * 7919 % 1000), std::string(i, 'x'));
  const auto sequential =
      Search(folder.Directory() + "/*.*", Search_filter::Any_entry, Entry_details::Size_and_time);
  System_calls share = Real_system_calls();
  share.stat_file_system = &Share_stat_file_system;
  share.stat_at = &Slow_stat_at;
  const auto parallel = Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                               Entry_details::Size_and_time, share);
  EXPECT_GT(most_stats_at_once, 4);
  EXPECT_EQ(parallel.Reads_in_flight(), Remote_reads_in_flight);
  ASSERT_EQ(parallel.size(), sequential.size());
  for (std::size_t i = 0; i < parallel.size(); ++i) {
    EXPECT_EQ(parallel[i].name, sequential[i].name);
    EXPECT_EQ(parallel[i].size, sequential[i].size);
    EXPECT_EQ(parallel[i].last_write, sequential[i].last_write);
    EXPECT_EQ(parallel[i].attributes, sequential[i].attributes);
  }
  // Failing entries are told in the listing's order, however the stats happened to end.
  failing_names = {"f800", "f190", "f595"};
  EXPECT_THAT(Told_paths(Search(folder.Directory() + "/*.*", Search_filter::Any_entry,
                                Entry_details::Size_and_time, share)),
              ElementsAre(folder.Directory() + "/f190", folder.Directory() + "/f595",
                          folder.Directory() + "/f800"));
  failing_names.clear();
}

// A folder that may be read but not searched (r--) names its entries but lets no stat through:
// every name is listed, without its size and date, a folder where readdir says so, and each
// such entry is told with its failure, which names it. The super-user reads every folder, so
// the refusal is also made by the system calls' seam.
TEST(Posix_directory_search, Lists_every_name_of_a_folder_that_can_be_read_but_not_searched) {
  Temp_folder folder;
  folder.Write_file("shut/a.txt", "abc");
  folder.Make_folder("shut/sub");
  const std::string shut = folder.Directory() + "/shut";
  testing::Faulty_system_calls refusing({testing::Call::Stat_at, EACCES});
  struct Case {
    const char* description;
    bool by_the_system;
  };
  for (const Case c : {Case{"the folder's permissions", true}, Case{"the seam", false}}) {
    SCOPED_TRACE(c.description);
    if (c.by_the_system && ::geteuid() == 0) {
      std::printf("the super-user reads every folder: the permissions' case is left out\n");
      continue;
    }
    if (c.by_the_system) {
      ASSERT_EQ(::chmod(shut.c_str(), 0444), 0);
    }
    const auto entries =
        Search(shut + "/*.*", Search_filter::Any_entry, Entry_details::Size_and_time,
               c.by_the_system ? Real_system_calls() : refusing.Calls());
    ::chmod(shut.c_str(), 0755);
    EXPECT_THAT(Names(entries), ElementsAre(".", "..", "a.txt", "sub"));
    for (const auto& entry : entries) {
      EXPECT_TRUE(entry.Details_unknown()) << entry.name;
      EXPECT_EQ(entry.size, 0) << entry.name;
    }
    EXPECT_FALSE(Find(entries, "a.txt")->Is_folder());
    EXPECT_TRUE(Find(entries, "sub")->Is_folder());
    std::vector<std::pair<std::size_t, std::string>> told;
    for (const auto& [position, failure] : entries.Details_not_read()) {
      EXPECT_STREQ(failure.what(), "Accès au fichier refusé.");
      told.emplace_back(position, failure.Path());
    }
    using Told = std::pair<std::size_t, std::string>;
    EXPECT_THAT(told, ElementsAre(Told{0, shut + "/."}, Told{1, shut + "/.."},
                                  Told{2, shut + "/a.txt"}, Told{3, shut + "/sub"}));
  }
}

}  // namespace
}  // namespace sorvane
