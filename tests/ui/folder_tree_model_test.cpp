// The folder tree's rules, without a screen: what each level lists and in which order, when it
// is read, the path opened to a folder, the selection and the switch of drive.
#include "ui/folder_tree_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "ui/lower_case_name.h"

namespace sorvane::testing {
namespace {

using Names = std::vector<std::string>;

// A folder beginning with a dot that the system does not mark hidden, as on Windows.
Search_entry Unmarked_dot_folder(std::string name) {
  Search_entry entry = Folder_entry(std::move(name));
  entry.attributes &= ~Attribute_hidden;
  return entry;
}

Search_entry Marked_hidden_folder(std::string name) {
  Search_entry entry = Folder_entry(std::move(name));
  entry.attributes |= Attribute_hidden;
  return entry;
}

class Folder_tree_model_test : public ::testing::Test {
 protected:
  Folder_tree_model_test() {
    search.results["/d/*.*"] = With_dot_entries(
        {Folder_entry("10"), Folder_entry("Alpha"), Folder_entry("Zed"), Folder_entry("_under"),
         Folder_entry("alpha"), Folder_entry("beta"), Folder_entry(".dot"),
         Unmarked_dot_folder(".plain_dot"), Marked_hidden_folder("secret"),
         Folder_link_entry("link"), File_entry("file_not_a_folder")});
    search.results["/d/beta/*.*"] = With_dot_entries({Folder_entry("inner")});
    search.results["/d/Zed/*.*"] = With_dot_entries({Folder_entry("two"), Folder_entry("one")});
  }

  Names Captions(const std::vector<Folder_tree_model::Folder_id>& folders) const {
    Names captions;
    for (auto id : folders) captions.push_back(tree.Caption(id));
    return captions;
  }
  std::size_t Searches() const { return search.requests.size(); }

  Fake_directory_search search;
  Names entered;
  std::set<std::string> unenterable;  // folders that cannot be made the current folder
  Folder_tree_model tree{search,
                         [this](const std::string& folder) {
                           if (unenterable.count(folder) != 0) {
                             throw Listing_error(2, Listing_error::Code_source::Report_table,
                                                 folder);
                           }
                           entered.push_back(folder);
                         },
                         '/'};
};

TEST_F(Folder_tree_model_test,
       Lists_each_level_by_lower_case_bytes_without_hidden_folders_or_files) {
  ASSERT_EQ(tree.Show("/d", "/d"),
            (std::vector<Folder_tree_model::Folder_id>{Folder_tree_model::Root}));
  EXPECT_EQ(tree.Caption(Folder_tree_model::Root), "/d");
  EXPECT_EQ(Captions(tree.Open(Folder_tree_model::Root)),
            (Names{"10", "_under", "Alpha", "alpha", "beta", "link", "Zed"}));
  EXPECT_EQ(search.requests.front().pattern, "/d/*.*");
  EXPECT_EQ(search.requests.front().filter, Search_filter::Not_hidden_entries);
  EXPECT_EQ(search.requests.front().details, Entry_details::Names_only);
}

// Lower case, not the case folding of the listings, orders a level: the two differ on a few
// letters, and each pair below comes in the other order under case folding.
TEST_F(Folder_tree_model_test, Orders_by_lower_case_where_case_folding_would_differ) {
  const struct {
    const char* first;
    const char* second;
  } cases[] = {
      {"\u03C2b", "\u03C3a"},  // final sigma stays itself; folded, it is a sigma
      {"\u00B5b", "\u03BCa"},  // the micro sign stays itself; folded, it is a Greek mu
      {"\u0130", "j"},         // capital I with a dot lowers to "i" and a combining dot
      {"\u3131", "\u13A0"},    // a capital Cherokee letter lowers to a small one, above U+3131
  };
  for (const auto& c : cases) {
    search.results["/c/*.*"] = {Folder_entry(c.second), Folder_entry(c.first)};
    tree.Show("/c", "/c");
    EXPECT_EQ(Captions(tree.Open(Folder_tree_model::Root)), (Names{c.first, c.second}))
        << c.first << " " << c.second;
  }
}

TEST(Lower_case_name, Lowers_letters_and_keeps_invalid_bytes) {
  EXPECT_EQ(Lower_case_name("ÉTÉ Zoé"), "été zoé");
  EXPECT_EQ(Lower_case_name("\u1E9E"), "\u00DF");
  EXPECT_EQ(Lower_case_name("\u13F0\uAB70\u13F8"), "\u13F8\uAB70\u13F8");
  EXPECT_EQ(Lower_case_name("A\xE9\xFF"), "a\xE9\xFF");
}

TEST_F(Folder_tree_model_test, Reads_a_level_only_when_its_folder_is_first_opened) {
  tree.Show("/d", "/d");
  EXPECT_EQ(Searches(), 0u);
  EXPECT_FALSE(tree.Is_read(Folder_tree_model::Root));

  const auto top = tree.Open(Folder_tree_model::Root);
  EXPECT_TRUE(tree.Is_read(Folder_tree_model::Root));
  const auto zed = top.back();
  EXPECT_EQ(tree.Path(zed), "/d/Zed");
  EXPECT_FALSE(tree.Is_read(zed));
  EXPECT_EQ(Searches(), 1u);

  search.results["/d/Zed/*.*"].push_back(Folder_entry("three"));
  EXPECT_EQ(Captions(tree.Open(zed)), (Names{"one", "three", "two"}));
  // Once read, a level stays as it was read.
  search.results["/d/Zed/*.*"].push_back(Folder_entry("four"));
  EXPECT_EQ(Captions(tree.Open(zed)), (Names{"one", "three", "two"}));
  EXPECT_EQ(Searches(), 2u);
}

TEST_F(Folder_tree_model_test, An_unreadable_level_shows_no_sub_folders) {
  search.unreadable_folders["/d"] = 5;
  tree.Show("/d", "/d");
  EXPECT_TRUE(tree.Open(Folder_tree_model::Root).empty());
  EXPECT_TRUE(tree.Is_read(Folder_tree_model::Root));
}

TEST_F(Folder_tree_model_test, Show_opens_the_path_to_the_folder) {
  const auto path = tree.Show("/d", "/d/beta/inner");
  EXPECT_EQ(Captions(path), (Names{"/d", "beta", "inner"}));
  EXPECT_EQ(tree.Path(path.back()), "/d/beta/inner");
  EXPECT_EQ(tree.Drive(), "/d");
  // Showing selects nothing by itself: the view selects the last folder.
  EXPECT_TRUE(entered.empty());
}

TEST_F(Folder_tree_model_test, Show_of_an_unlisted_folder_ends_at_its_nearest_listed_ancestor) {
  const struct {
    const char* asked;
    Names path;
  } cases[] = {
      {"/d/.dot/inside", {"/d"}},
      {"/d/secret", {"/d"}},
      {"/d/beta/missing", {"/d", "beta"}},
      {"/d/file_not_a_folder", {"/d"}},
      {"/d/./Zed/one/../two", {"/d", "Zed", "two"}},
      {"/elsewhere/beta", {"/d"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Captions(tree.Show("/d", c.asked)), c.path) << c.asked;
  }
}

TEST_F(Folder_tree_model_test, Selecting_makes_the_folder_current_and_keeps_it_when_it_cannot) {
  const auto path = tree.Show("/d", "/d/beta/inner");
  EXPECT_FALSE(tree.Select(path.back()).has_value());
  EXPECT_EQ(tree.Directory(), "/d/beta/inner");
  EXPECT_EQ(entered, (Names{"/d/beta/inner"}));

  unenterable.insert("/d/beta");
  const auto failure = tree.Select(path[1]);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->Code(), 2);
  EXPECT_EQ(tree.Directory(), "/d/beta");
  EXPECT_EQ(entered, (Names{"/d/beta/inner"}));
}

TEST_F(Folder_tree_model_test, Set_drive_enters_and_shows_another_root) {
  tree.Select(tree.Show("/d", "/d/beta/inner").back());
  entered.clear();
  EXPECT_TRUE(tree.Set_drive("/d/Zed"));
  EXPECT_EQ(entered, (Names{"/d/Zed"}));
  EXPECT_EQ(tree.Drive(), "/d/Zed");
  EXPECT_EQ(tree.Caption(Folder_tree_model::Root), "/d/Zed");
  EXPECT_FALSE(tree.Is_read(Folder_tree_model::Root));

  // The drive shown already changes nothing.
  EXPECT_FALSE(tree.Set_drive("/d/Zed"));
  EXPECT_EQ(entered, (Names{"/d/Zed"}));
}

TEST_F(Folder_tree_model_test, Set_drive_that_cannot_be_entered_throws_and_changes_nothing) {
  const auto path = tree.Show("/d", "/d/beta/inner");
  tree.Select(path.back());
  unenterable.insert("/gone");
  EXPECT_THROW(tree.Set_drive("/gone"), Listing_error);
  EXPECT_EQ(tree.Drive(), "/d");
  EXPECT_EQ(tree.Directory(), "/d/beta/inner");
  EXPECT_EQ(tree.Caption(path.back()), "inner");
  EXPECT_EQ(Captions(tree.Open(Folder_tree_model::Root)).size(), 7u);
}

TEST_F(Folder_tree_model_test, Child_path_joins_a_folder_and_a_name_with_one_separator) {
  EXPECT_EQ(tree.Child_path("/", "usr"), "/usr");
  EXPECT_EQ(tree.Child_path("/home", "Anna"), "/home/Anna");
  Folder_tree_model windows_tree{search, [](const std::string&) {}, '\\'};
  EXPECT_EQ(windows_tree.Child_path("C:\\", "Users"), "C:\\Users");
  EXPECT_EQ(windows_tree.Child_path("C:\\Users", "Anna"), "C:\\Users\\Anna");
}

}  // namespace
}  // namespace sorvane::testing
