/*
 * Runs the listing engine over a made-up folder tree with sub-folder browsing on, and compares the
 * whole output with the expected lines. The fixture fills the fake search with one result per
 * folder pattern; each test picks an output kind, runs the engine, then reads the written file or
 * the lines shown by the host. The record of searches, the progress steps and the running total of
 * sizes are checked along the way. Engine and host keep their state between runs of one test, and
 * some tests rely on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"

namespace sorvane::testing {
namespace {

// /root holds files of its own and three sub-folders; the search of the folder filter has
// already left out the hidden one. "Deep" holds a folder of its own, listed as an entry.
class Sub_folder_run : public Engine_test {
 protected:
  void SetUp() override {
    fakes.search.results["/root/*.*"] = With_dot_entries({
        File_entry("top.txt"),
        Folder_entry("Alpha"),
        Folder_entry("deep"),
        Folder_entry("empty"),
    });
    // ".secret" is there to be left out: the expected listings go from the Alpha header straight
    // to one.mp3.
    fakes.search.results["/root/Alpha/*.*"] =
        With_dot_entries({File_entry(".secret"), File_entry("one.mp3"), File_entry("two.txt")});
    fakes.search.results["/root/deep/*.*"] = With_dot_entries({Folder_entry("inner.d")});
    fakes.search.results["/root/empty/*.*"] = With_dot_entries({});
    // 62'000 ms is 62 seconds, shown as 1:02. No other entry has a length, so the others are
    // listed without one even when durations are asked for.
    fakes.tracks.lengths["/root/Alpha/one.mp3"] = 62'000;
  }
  // Starts from the common options for /root and turns on the browsing of sub-folders; tests
  // change the copy they get.
  Listing_options Sub_folders(Output_kind kind) {
    auto options = Options(kind, "/root");
    options.Browse_sub_folders = true;
    return options;
  }
};

TEST_F(Sub_folder_run, TextListingHasAHeaderPerSubFolderAndNoTopLevelFiles) {
  auto options = Sub_folders(Output_kind::Text_file);
  options.Ordered = true;  // no effect on a text listing's headers
  // top.txt lies in /root itself and must not appear. The folder "empty" still gets its header,
  // with nothing below it.
  EXPECT_EQ(Run_to_file(options), Crlf({
                                      "A partir du répertoire : /root",
                                      "Nom du disque : /root/Alpha",
                                      "\tone.mp3",
                                      "\ttwo.txt",
                                      "Nom du disque : /root/deep",
                                      "\tinner.d",
                                      "Nom du disque : /root/empty",
                                  }));
  // The first search is that of /root, and it is this filter that keeps hidden sub-folders out of
  // the listing.
  EXPECT_EQ(fakes.search.requests.at(0).filter, Search_filter::Not_hidden_entries);
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".txt"});
}

// Numbering restarts because each sub-folder has its own <ol> pair, which is opened and closed
// even when the folder is empty.
TEST_F(Sub_folder_run, OrderedHtmlRestartsItsListAtEachSubFolder) {
  auto options = Sub_folders(Output_kind::Html_file);
  options.Ordered = true;
  options.With_duration = true;
  EXPECT_EQ(Run_to_file(options),
            Html({
                "//Un logiciel écrit par Quennard.<br>",
                "//Le répertoire qui est énuméré : /root<br>",
                "//Avec le masque des caractères jokers suivant : <code><font color=\"blue\" "
                "size=\"3\">*.*</font></code><br>",
                "Nom du disque : /root/Alpha<br>",
                "<ol>",
                "\t<li>one.mp3 1:02<br>",
                "\t<li>two.txt<br>",
                "</ol>",
                "Nom du disque : /root/deep<br>",
                "<ol>",
                "\t<li>inner.d<br>",
                "</ol>",
                "Nom du disque : /root/empty<br>",
                "<ol>",
                "</ol>",
            }));
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".htm"});
}

// The folder is read once: the sub-folders counted are the ones listed, and a share is not
// asked twice.
TEST_F(Sub_folder_run, ProgressCountsTheSubFoldersAndDisappearsAtTheEnd) {
  Run_to_file(Sub_folders(Output_kind::Text_file));
  EXPECT_EQ(host.progress_maximum, 3);
  // One step for each of Alpha, deep and empty, ending exactly at the maximum.
  EXPECT_EQ(host.progress_steps, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(host.progress_visible);
  std::vector<std::string> patterns;
  for (const auto& request : fakes.search.requests) patterns.push_back(request.pattern);
  EXPECT_EQ(std::count(patterns.begin(), patterns.end(), "/root/*.*"), 1) << patterns.size();
}

TEST_F(Sub_folder_run, ProgressDisappearsAlsoWhenWritingFails) {
  // The third write fails while the first sub-folder is being handled, so the steps stop at 1. The
  // exception must not leave the progress display on the screen.
  fakes.files.fail_at_write = 3;
  Answer_dialog();
  EXPECT_THROW(Run_and_finish(engine, host, Sub_folders(Output_kind::Text_file)), Listing_error);
  EXPECT_EQ(host.progress_steps, (std::vector<int>{1}));
  EXPECT_FALSE(host.progress_visible);
}

TEST_F(Sub_folder_run, StringListShowsEveryHeaderWithoutCountLine) {
  // Text left from before; it is absent from the lines expected below, so the run has to replace
  // it and not add to it.
  host.lines = {"Memo1"};
  Run_and_finish(engine, host, Sub_folders(Output_kind::String_list));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], (std::vector<std::string>{
                               "Nom du disque : /root/Alpha",
                               "one.mp3",
                               "two.txt",
                               "Nom du disque : /root/deep",
                               "inner.d",
                               "Nom du disque : /root/empty",
                           }));
  EXPECT_FALSE(host.progress_visible);
}

TEST_F(Sub_folder_run, FolderWithoutSubFolders) {
  fakes.search.results["/flat/*.*"] = With_dot_entries({File_entry("a.txt")});
  auto options = Sub_folders(Output_kind::Text_file);
  options.Directory = "/flat";
  // Without sub-folders the file still holds its opening line, and a.txt is not listed because it
  // belongs to the top folder.
  EXPECT_EQ(Run_to_file(options), Crlf({"A partir du répertoire : /flat"}));
  options.Kind = Output_kind::String_list;
  Run_and_finish(engine, host, options);
  ASSERT_EQ(host.shown.size(), 1u);
  // A window is shown although it has no lines: the folder was found and merely has no
  // sub-folders.
  EXPECT_TRUE(host.shown[0].empty());
  // A search that yields nothing at all shows no window.
  options.Directory = "/gone";
  Run_and_finish(engine, host, options);
  // Still the one window of the run before.
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.progress_maximum, 0);
  EXPECT_FALSE(host.progress_visible);
}

TEST_F(Sub_folder_run, SubFoldersOfTheRootShowTheDoubleSeparator) {
  fakes.search.results["//*.*"] = {Folder_entry("usr")};
  fakes.search.results["//usr/*.*"] = {File_entry("x")};
  auto options = Sub_folders(Output_kind::String_list);
  options.Directory = "/";
  Run_and_finish(engine, host, options);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"Nom du disque : //usr", "x"}));
}

TEST_F(Sub_folder_run, KeepsTheRunningTotalOfSizes) {
  // The flat run brings the total to 5. The second run on the same engine adds sizes of 0, so a
  // total of 5 at the end shows that it is carried from run to run; a reset would give 0.
  fakes.search.results["/sized/*.*"] = {File_entry("a", 5)};
  auto flat = Options(Output_kind::String_list, "/sized");
  flat.With_size = true;
  Run_and_finish(engine, host, flat);
  auto options = Sub_folders(Output_kind::String_list);
  options.With_size = true;
  Run_and_finish(engine, host, options);
  EXPECT_EQ(engine.Total_size().Text(), "5");  // the sub-folder entries' sizes are 0 here
  EXPECT_EQ(host.lines.at(1), "one.mp3 Taille=0 Octet(s)");
}

}  // namespace
}  // namespace sorvane::testing
