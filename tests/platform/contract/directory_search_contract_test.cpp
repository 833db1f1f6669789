// What every system's directory search gives for the same folders: the names a mask matches,
// in one order, with the dot entries, the hidden ones, folders, sizes and local times alike,
// and a folder that cannot be read a failure whatever the mask.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "platform/contract/contract_system.h"
#include "support/search_entries.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// An entry a case makes in its folder.
struct Made_entry {
  enum Kind { File, Folder, Hidden_file, Hidden_folder, Unrepresentable_name } kind;
  std::string name;
  std::int64_t size = 0;
  std::optional<Local_date_time> time = {};
};

// An entry a case expects, in the result's order; `name` as made (a hidden or unrepresentable
// one by the name it was made from). Sizes and times are checked where given.
struct Expected_entry {
  std::string name;
  bool folder = false;
  bool hidden = false;
  std::optional<std::int64_t> size = {};
  std::optional<Local_date_time> time = {};
};

struct Search_case {
  const char* description;
  std::vector<Made_entry> entries;
  std::string mask;
  Search_filter filter;
  Entry_details details;
  std::vector<Expected_entry> expected;
};

void PrintTo(const Search_case& c, std::ostream* out) {
  *out << c.description;
}

const Expected_entry Dot{".", true};
const Expected_entry Dot_dot{"..", true};

Made_entry File(std::string name, std::int64_t size = 0) {
  return {Made_entry::File, std::move(name), size};
}

Expected_entry Found(std::string name, std::optional<std::int64_t> size = std::nullopt) {
  return {std::move(name), false, false, size};
}

constexpr auto Any = Search_filter::Any_entry;
constexpr auto Not_hidden = Search_filter::Not_hidden_entries;
constexpr auto Names_only = Entry_details::Names_only;
constexpr auto With_details = Entry_details::Size_and_time;

const std::vector<Made_entry> Mask_folder = {File("song.MP3"), File("tune.mp3"),  File("notes.txt"),
                                             File("README"),   File("mp3"),       File("page.html"),
                                             File("page.htm"), File("Музыка.wav")};

// Names that come in the same order whether the system hides them by a leading dot or by an
// attribute.
const std::vector<Made_entry> Hidden_folder_entries = {{Made_entry::Hidden_folder, "cache"},
                                                       {Made_entry::Hidden_file, "secret"},
                                                       {Made_entry::Folder, "sub"},
                                                       File("visible.txt")};

const std::vector<Search_case> Search_cases = {
    {"names in the order of their folded forms, whatever the system's own",
     {File("b.txt"), File("zeta"), File("Éb"), File("a.txt"), File("_x"), File("éa"), File("Ärger"),
      File("Музыка"), File("音楽.mp3"), File("ωmega"), File("longprefix_B"), File("longprefix_a"),
      File("ab"), File("🎵.wav")},
     "*.*",
     Any,
     Names_only,
     {Dot, Dot_dot, Found("_x"), Found("a.txt"), Found("ab"), Found("b.txt"), Found("longprefix_a"),
      Found("longprefix_B"), Found("zeta"), Found("Ärger"), Found("éa"), Found("Éb"),
      Found("ωmega"), Found("Музыка"), Found("音楽.mp3"), Found("🎵.wav")}},
    {"a mask matches case-insensitively",
     Mask_folder,
     "*.mp3",
     Any,
     Names_only,
     {Found("song.MP3"), Found("tune.mp3")}},
    {"a mask ending in a dot matches names without one",
     Mask_folder,
     "*.",
     Any,
     Names_only,
     {Found("mp3"), Found("README")}},
    {"a mask ending in .* matches names without a dot",
     Mask_folder,
     "readme.*",
     Any,
     Names_only,
     {Found("README")}},
    // The system's own matching would also take "page.html" by a short name such as PAGE~1.HTM.
    {"a mask matches the names, never a short name",
     Mask_folder,
     "*.htm",
     Any,
     Names_only,
     {Found("page.htm")}},
    {"a mask folds more than ASCII", Mask_folder, "мУЗ*", Any, Names_only, {Found("Музыка.wav")}},
    {"a lone star matches every name, dot entries included",
     Mask_folder,
     "*",
     Any,
     Names_only,
     {Dot, Dot_dot, Found("mp3"), Found("notes.txt"), Found("page.htm"), Found("page.html"),
      Found("README"), Found("song.MP3"), Found("tune.mp3"), Found("Музыка.wav")}},
    {"a mask that matches nothing", Mask_folder, "*.wma", Any, Names_only, {}},
    {"an empty mask matches nothing", Mask_folder, "", Any, Names_only, {}},
    {"an empty folder holds its dot entries only", {}, "*.*", Any, Names_only, {Dot, Dot_dot}},
    {"an empty folder and a mask that only files could match", {}, "*.txt", Any, Names_only, {}},
    {"hidden entries are marked",
     Hidden_folder_entries,
     "*.*",
     Any,
     Names_only,
     {Dot,
      Dot_dot,
      {"cache", true, true},
      {"secret", false, true},
      {"sub", true},
      Found("visible.txt")}},
    {"the filter leaves hidden entries out",
     Hidden_folder_entries,
     "*.*",
     Not_hidden,
     Names_only,
     {Dot, Dot_dot, {"sub", true}, Found("visible.txt")}},
    {"sizes are 64-bit, and none for folders",
     {File("big.bin", std::int64_t{3} << 30), File("small.txt", 5), {Made_entry::Folder, "sub"}},
     "*.*",
     Any,
     With_details,
     {{".", true, false, 0},
      {"..", true, false, 0},
      Found("big.bin", std::int64_t{3} << 30),
      Found("small.txt", 5),
      {"sub", true, false, 0}}},
    {"names only give no size",
     {File("big.bin", 1000), File("small.txt", 5)},
     "*.*",
     Any,
     Names_only,
     {Dot, Dot_dot, Found("big.bin", 0), Found("small.txt", 0)}},
    {"last-write times in local time, with the offset of their own date",
     {{Made_entry::File, "summer.txt", 0, Local_date_time{2021, 7, 14, 13, 45, 31}},
      {Made_entry::File, "winter.txt", 0, Local_date_time{1999, 12, 31, 23, 59, 59}},
      {Made_entry::Folder, "sub", 0, Local_date_time{2038, 1, 19, 4, 14, 8}}},
     "*.*",
     Any,
     With_details,
     {Dot,
      Dot_dot,
      {"sub", true, false, 0, Local_date_time{2038, 1, 19, 4, 14, 8}},
      {"summer.txt", false, false, 0, Local_date_time{2021, 7, 14, 13, 45, 31}},
      {"winter.txt", false, false, 0, Local_date_time{1999, 12, 31, 23, 59, 59}}}},
    {"a name that is not well-formed text is listed as the system gives it",
     {File("a.txt"), {Made_entry::Unrepresentable_name, "caf"}, File("d.txt")},
     "*.txt",
     Any,
     With_details,
     {Found("a.txt"), Found("caf"), Found("d.txt")}},
};

class Directory_search_contract : public ::testing::TestWithParam<Search_case> {};

TEST_P(Directory_search_contract, GivesTheSameEntriesOnEverySystem) {
  const Search_case& c = GetParam();
  const Contract_system& system = This_system();
  Temp_folder folder;
  // The names the search gives, by the names the case made its entries from.
  std::vector<std::pair<std::string, std::string>> given_names;
  for (const Made_entry& entry : c.entries) {
    std::string given = entry.name;
    switch (entry.kind) {
      case Made_entry::File:
        std::filesystem::resize_file(folder.Write_file(entry.name), entry.size);
        break;
      case Made_entry::Folder:
        folder.Make_folder(entry.name);
        break;
      case Made_entry::Hidden_file:
      case Made_entry::Hidden_folder:
        given = system.Make_hidden(folder, entry.name, entry.kind == Made_entry::Hidden_folder);
        break;
      case Made_entry::Unrepresentable_name: {
        const auto made = system.Make_file_with_unrepresentable_name(folder, entry.name, ".txt");
        if (!made) GTEST_SKIP() << "the file system holds no such name";
        given = *made;
        break;
      }
    }
    if (entry.time) {
      const Local_date_time& t = *entry.time;
      folder.Set_local_time(given, t.year, t.month, t.day, t.hour, t.minute, t.second);
    }
    given_names.emplace_back(entry.name, given);
  }
  const auto given_name = [&given_names](const std::string& name) {
    for (const auto& [made, given] : given_names) {
      if (made == name) return given;
    }
    return name;
  };

  const Search_result result =
      system.Search()->Search(folder.Directory(), c.mask, c.filter, c.details);
  std::vector<std::string> expected_names;
  for (const Expected_entry& expected : c.expected) {
    expected_names.push_back(given_name(expected.name));
  }
  ASSERT_EQ(testing::Names(result), expected_names);
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const Expected_entry& expected = c.expected[i];
    const Search_entry_view entry = result[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(entry.Is_folder(), expected.folder);
    EXPECT_EQ((entry.attributes & Attribute_hidden) != 0, expected.hidden);
    EXPECT_EQ(entry.attributes & Attribute_system, 0U);
    if (expected.size) {
      EXPECT_EQ(entry.size, *expected.size);
    }
    if (expected.time) {
      EXPECT_EQ(entry.last_write, *expected.time);
    }
  }
}

// Each case is named by its description, in the words a test name may hold.
std::string Name_of_case(const ::testing::TestParamInfo<Search_case>& info) {
  std::string name = info.param.description;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Directory_search_contract, ::testing::ValuesIn(Search_cases),
                         Name_of_case);

// The report of a search that fails, or "no failure".
struct Failure {
  std::string text;
  std::string path;
};
Failure Failure_of_search(const std::string& folder, const std::string& mask) {
  try {
    This_system().Search()->Search(folder, mask, Any, Names_only);
  } catch (const Listing_error& error) {
    return {error.Report_text(), error.Path()};
  }
  return {"no failure", ""};
}

// A folder that cannot be read is a failure that names it, whatever the mask: even an empty
// mask, which matches nothing in a folder that can be read, must not pass an unreadable folder
// off as an empty one.
TEST(Directory_search_contract_failures, AFolderThatCannotBeReadFailsWhateverTheMask) {
  const Contract_system& system = This_system();
  Temp_folder folder;
  folder.Write_file("file.txt");
  struct Case {
    std::string folder;
    std::optional<std::string> report;
  };
  std::vector<Case> cases = {
      {system.Joined(folder.Directory(), "manque"), system.Missing_folder_report()},
      {system.Joined(folder.Directory(), "file.txt"), system.File_as_folder_report()},
  };
  if (system.Make_unreadable_folder(folder, "locked")) {
    cases.push_back({system.Joined(folder.Directory(), "locked"), "Accès au fichier refusé."});
  }
  for (const Case& c : cases) {
    for (const char* mask : {"*.*", "*.txt", ""}) {
      SCOPED_TRACE(c.folder + " with the mask \"" + mask + "\"");
      const Failure failure = Failure_of_search(c.folder, mask);
      if (c.report) {
        EXPECT_EQ(failure.text, *c.report);
      } else {
        EXPECT_NE(failure.text, "no failure");
      }
      EXPECT_EQ(failure.path, c.folder);
    }
  }
}

}  // namespace
}  // namespace sorvane::testing
