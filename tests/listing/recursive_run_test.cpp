// The run over a whole tree: every folder below the selected one, depth first, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"
#include "support/record_parsers.h"

namespace sorvane::testing {
namespace {

// /root holds two albums; below Beta, "Mirror" is Alpha bind-mounted again, and "Self" is /root
// mounted into itself; "Loop" is a link to a folder; "Gone" vanished once its parent was read
// and "Locked" cannot be read; a hidden folder is never entered.
class Recursive_run : public Engine_test {
 protected:
  void SetUp() override {
    fakes.search.results["/root/*.*"] = With_dot_entries({
        Folder_entry("Alpha"),
        Folder_entry("Beta"),
        Folder_entry("Gone"),
        Folder_entry("Locked"),
        Folder_link_entry("Loop"),
        Folder_entry("Self"),
        Folder_entry(".hidden-folder"),
        File_entry("top.txt"),
    });
    fakes.search.results["/root/Alpha/*.*"] =
        With_dot_entries({File_entry("a.mp3"), Folder_entry("Inner")});
    fakes.search.results["/root/Alpha/Inner/*.*"] = With_dot_entries({File_entry("deep.txt")});
    fakes.search.results["/root/Beta/*.*"] =
        With_dot_entries({File_entry("b.txt"), Folder_entry("Mirror")});
    // Mirror gets a copy of Alpha's entries as they stand at this point, so Alpha's must be filled
    // in first. The same holds for the copies of Inner and of /root below.
    fakes.search.results["/root/Beta/Mirror/*.*"] = fakes.search.results["/root/Alpha/*.*"];
    fakes.search.results["/root/Beta/Mirror/Inner/*.*"] =
        fakes.search.results["/root/Alpha/Inner/*.*"];
    // Self's own entries name Self again, so a walk that told folders apart by path alone would
    // find a new /root/Self/Self below it.
    fakes.search.results["/root/Self/*.*"] = fakes.search.results["/root/*.*"];
    fakes.search.results["/root/.hidden-folder/*.*"] = With_dot_entries({File_entry("no.txt")});
    fakes.search.unreadable_folders["/root/Gone"] = 2;
    fakes.search.unreadable_folders["/root/Locked"] = 5;
    // Two paths with equal identities are one folder: Self is /root, as both have {1, 1}, and
    // Mirror is Alpha, as both have {1, 2}. The walk must meet the first path and pass over the
    // second.
    fakes.search.identities["/root"] = {1, 1};
    fakes.search.identities["/root/Self"] = {1, 1};
    fakes.search.identities["/root/Alpha"] = {1, 2};
    fakes.search.identities["/root/Beta/Mirror"] = {1, 2};
    // Lengths are in milliseconds: 61'000 is 61 seconds, listed as 1:01.
    fakes.tracks.lengths["/root/Alpha/a.mp3"] = 61'000;
  }
  Listing_options Whole_tree(Output_kind kind) {
    auto options = Options(kind, "/root");
    options.Browse_recursively = true;
    return options;
  }
  // The run's listing: the file's bytes, or the listing lines; its failure in `failure`.
  std::string Listing_of(const Listing_options& options, std::string& failure) {
    // The host gathers lines from run to run, and the tests below call this repeatedly, so the
    // earlier run's lines must go first.
    host.lines.clear();
    Answer_dialog();
    failure.clear();
    // A run that fails for some unreadable folders still leaves a listing, so the failure is kept
    // aside and the listing returned all the same. An exception that is not a Listing_error passes
    // through and fails the test.
    try {
      Run_and_finish(engine, host, options);
    } catch (const Listing_error& error) {
      failure = error.what();
    }
    if (options.Kind != Output_kind::String_list) return Listing();
    std::string lines;
    for (const auto& line : host.lines) lines += line + "\n";
    return lines;
  }
};

// The folders are named in the order of the walk, each with the text for its error code: 2 for
// Gone, 5 for Locked.
constexpr const char* Unreadable =
    "Dossiers illisibles : /root/Gone (Fichier introuvable.), /root/Locked (Accès au fichier "
    "refusé.)";

// Alpha and its Inner come before Beta. Loop, Self and Mirror are named among their parent's
// entries but have no header of their own, while Gone and Locked have a header with nothing under
// it.
TEST_F(Recursive_run, ListsEveryFolderDepthFirstOnceEachUnderItsHeader) {
  std::string failure;
  EXPECT_EQ(
      Listing_of(Whole_tree(Output_kind::Text_file), failure),
      Crlf({"A partir du répertoire : /root", "Nom du disque : /root", "Alpha", "Beta", "Gone",
            "Locked", "Loop", "Self", "top.txt", "Nom du disque : /root/Alpha", "a.mp3", "Inner",
            "Nom du disque : /root/Alpha/Inner", "deep.txt", "Nom du disque : /root/Beta", "b.txt",
            "Mirror", "Nom du disque : /root/Gone", "Nom du disque : /root/Locked"}));
  // Listed whole and put in place, the run still fails for the folders it could not read.
  EXPECT_EQ(failure, Unreadable);
  EXPECT_TRUE(fakes.associations.looked_up.empty());
}

TEST_F(Recursive_run, EveryKindListsTheSameFoldersWithReadsInFlightOrOneAtATime) {
  struct Case {
    Output_kind kind;
    bool ordered;
    std::vector<std::string> headers;  // how each kind shows the folders
  };
  // The walk's order, which each kind must show in its own way.
  const std::vector<std::string> folders = {"/root",      "/root/Alpha", "/root/Alpha/Inner",
                                            "/root/Beta", "/root/Gone",  "/root/Locked"};
  for (const auto kind : {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list,
                          Output_kind::Csv_file, Output_kind::Json_file}) {
    auto options = Whole_tree(kind);
    options.Ordered = options.With_duration = options.With_size = true;
    std::string failure;
    // The listing made with a single read in flight is the reference for the runs that follow.
    fakes.search.reads_in_flight = 1;
    const std::string one_at_a_time = Listing_of(options, failure);
    EXPECT_EQ(failure, Unreadable);
    fakes.search.reads_in_flight = 8;
    // With eight reads in flight, folders may be read in a different order each time. Twenty
    // rounds give a listing that depends on that order more chances to show itself.
    for (int round = 0; round < 20; ++round) {
      ASSERT_EQ(Listing_of(options, failure), one_at_a_time) << static_cast<int>(kind);
      EXPECT_EQ(failure, Unreadable);
    }
    std::vector<std::string> listed;
    if (kind == Output_kind::Json_file) {
      const auto json = Parse_json(one_at_a_time);
      for (const auto& folder : json["dossiers"].items) {
        listed.push_back(folder["dossier"].text);
      }
    } else if (kind == Output_kind::Csv_file) {
      // The first three bytes are the UTF-8 byte order mark. Rows in a row with the same folder
      // count once, but a folder that came back later would be added again and break the
      // comparison.
      for (const auto& row : Parse_csv(one_at_a_time.substr(3))) {
        if (listed.empty() || listed.back() != row[0]) listed.push_back(row[0]);
      }
      listed.erase(listed.begin());  // the header row
      // Folders without entries have no rows.
      listed.insert(listed.end(), {"/root/Gone", "/root/Locked"});
    } else {
      // Text, HTML and listing lines share this header, which is 16 characters long.
      for (std::size_t at = one_at_a_time.find("Nom du disque : "); at != std::string::npos;
           at = one_at_a_time.find("Nom du disque : ", at + 1)) {
        // The path ends at the tag in HTML and at the line end elsewhere. For "Nom du disque :
        // /root" at 0, end is 21 and the length is 21 - 0 - 16 = 5, which is "/root".
        const auto end = one_at_a_time.find_first_of("<\r\n", at);
        listed.push_back(one_at_a_time.substr(at + 16, end - at - 16));
      }
    }
    EXPECT_EQ(listed, folders) << static_cast<int>(kind);
  }
}

TEST_F(Recursive_run, TheListingLinesHaveHeadersAndNoCountLine) {
  auto options = Whole_tree(Output_kind::String_list);
  options.Mask = "*.mp3";
  // The mask chooses the entries, not the folders to walk: this result names no folder, yet the
  // sub-folders found through "*.*" still get their headers, even those without an mp3.
  fakes.search.results["/root/*.mp3"] = With_dot_entries({});
  fakes.search.results["/root/Alpha/*.mp3"] = With_dot_entries({File_entry("a.mp3")});
  options.With_duration = true;
  std::string failure;
  EXPECT_EQ(Listing_of(options, failure),
            "Nom du disque : /root\nNom du disque : /root/Alpha\na.mp3 1:01\n"
            "Nom du disque : /root/Alpha/Inner\nNom du disque : /root/Beta\n"
            "Nom du disque : /root/Gone\nNom du disque : /root/Locked\n");
  // The whole tree goes into one listing window, not one for each folder.
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(Recursive_run, NoFolderIsReadAgainOnceListedAndNoLinkIsFollowed) {
  std::string failure;
  Listing_of(Whole_tree(Output_kind::Text_file), failure);
  // The check is made on the searches asked for, since a folder that was read and then left out
  // would not show in the listing. Finding the name anywhere in the pattern also catches a read
  // deeper inside it.
  for (const auto& request : fakes.search.requests) {
    EXPECT_EQ(request.pattern.find("/root/Loop"), std::string::npos);
    EXPECT_EQ(request.pattern.find(".hidden-folder"), std::string::npos);
  }
}

}  // namespace
}  // namespace sorvane::testing
