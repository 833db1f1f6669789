/*
 * Runs the engine over a single folder, without its sub-folders, and compares the text file, HTML
 * file or window lines it produces with exact expected content. The fixture's fakes supply search
 * results, track lengths and file errors, and record what the engine asked of them, so a test can
 * also check what was not done. A run that writes a file needs an answer to the save dialog first;
 * without one it counts as cancelled. Fakes keep their settings and records between runs of the
 * same test, so an injected error has to be reset before the next run.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"

namespace sorvane::testing {
namespace {

class Flat_run : public Engine_test {
 protected:
  // Results are keyed by folder, slash and mask. The dot entries and ".hidden" are there to be
  // left out, so listings of this folder have four entry lines. Only song.mp3 is given a length,
  // 187'999 ms.
  void SetUp() override {
    fakes.search.results["/music/*.*"] = With_dot_entries({
        File_entry(".hidden"),
        File_entry("a.txt", 10),
        Folder_entry("Disc 2"),
        File_entry("song.mp3", 4000),
        File_entry("broken.wav", 7),
    });
    fakes.tracks.lengths["/music/song.mp3"] = 187'999;
  }
};

TEST_F(Flat_run, TextFileHoldsOnlyEntryLinesAndIsOffered) {
  const auto bytes = Run_to_file(Options(Output_kind::Text_file));
  EXPECT_EQ(bytes, Crlf({"a.txt", "Disc 2", "song.mp3", "broken.wav"}));
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].default_ext, ".txt");
  EXPECT_EQ(host.dialogs[0].filter, "*.txt");
  EXPECT_EQ(fakes.files.closed, std::vector<std::string>{listing_path});
  // Looking up the extension is the first step of the offer to open, so one recorded lookup shows
  // that the offer was made.
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".txt"});
  EXPECT_EQ(fakes.search.requests.at(0).filter, Search_filter::Any_entry);
  // Without sizes in the listing the search is asked for names alone; the string list run with
  // With_size asks for Size_and_time instead.
  EXPECT_EQ(fakes.search.requests.at(0).details, Entry_details::Names_only);
}

TEST_F(Flat_run, HtmlFileHasItsHeadersAndListTagsAndIsOfferedAsHtm) {
  auto options = Options(Output_kind::Html_file);
  options.Ordered = true;
  EXPECT_EQ(Run_to_file(options), Html({
                                      "//Le répertoire qui est énuméré : /music<br>",
                                      "//Avec le masque des caractères jokers suivant : *.*<br>",
                                      "<ol>",
                                      "\t<li>a.txt<br>",
                                      "\t<li>Disc 2<br>",
                                      "\t<li>song.mp3<br>",
                                      "\t<li>broken.wav<br>",
                                      "</ol>",
                                  }));
  // The default extension is .html, yet the dialog's filter and the association lookup both use
  // .htm. Making them all alike would fail here.
  EXPECT_EQ(host.dialogs.at(0).default_ext, ".html");
  EXPECT_EQ(host.dialogs.at(0).filter, "*.htm");
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".htm"});
}

// The list tags depend on whether the search yielded any entry, counted before the dot entries are
// dropped. Two folders that both list nothing can therefore give different files.
TEST_F(Flat_run, HtmlListTagsFollowWhatTheSearchYields) {
  auto options = Options(Output_kind::Html_file, "/empty");
  options.Ordered = true;
  const std::string headers = Html({"//Le répertoire qui est énuméré : /empty<br>",
                                    "//Avec le masque des caractères jokers suivant : *.*<br>"});
  // Nothing at all: no tags.
  EXPECT_EQ(Run_to_file(options), headers);
  // Only "." and "..": an empty list.
  fakes.search.results["/empty/*.*"] = With_dot_entries({});
  EXPECT_EQ(Run_to_file(options), headers + Crlf({"<ol>", "</ol>"}));
}

TEST_F(Flat_run, HtmlEscapesNamesFolderAndMaskButNotItsOwnMarkup) {
  auto options = Options(Output_kind::Html_file, "/a&b");
  options.Mask = "<*>";
  // The search gets the folder and mask as they are; escaping applies only to what is written. The
  // tab in the second name cannot be escaped and comes out as a question mark.
  fakes.search.results["/a&b/<*>"] = {File_entry("<script>alert(\"x\")</script>"),
                                      File_entry("tab\there")};
  EXPECT_EQ(Run_to_file(options),
            Html({"//Le répertoire qui est énuméré : /a&amp;b<br>",
                  "//Avec le masque des caractères jokers suivant : &lt;*&gt;<br>",
                  "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;<br>", "tab?here<br>"}));
}

TEST_F(Flat_run, CancelledDialogWritesShowsAndOffersNothing) {
  for (auto kind : {Output_kind::Text_file, Output_kind::Html_file}) {
    Run_and_finish(engine, host, Options(kind));
  }
  EXPECT_TRUE(fakes.files.files.empty());
  // No search was made either, which shows that the dialog is answered before the folder is read.
  EXPECT_TRUE(fakes.search.requests.empty());
  EXPECT_TRUE(fakes.associations.looked_up.empty());
}

// The pattern is the folder, a slash and the mask, joined without any tidying: an empty mask is
// not replaced by *.*, and the root folder gives a double slash.
TEST_F(Flat_run, MaskGoesWholeIntoThePatternEvenWhenEmpty) {
  auto options = Options(Output_kind::Text_file);
  options.Mask = "";
  Run_to_file(options);
  options.Directory = "/";
  options.Mask = "*.mp3";
  Run_to_file(options);
  ASSERT_EQ(fakes.search.requests.size(), 2u);
  EXPECT_EQ(fakes.search.requests[0].pattern, "/music/");
  EXPECT_EQ(fakes.search.requests[1].pattern, "//*.mp3");
}

TEST_F(Flat_run, StringListCountsEveryEntryTakenAndShowsTheWindow) {
  // A line left in the window beforehand: the run has to replace it, not add to it.
  host.lines = {"Memo1"};
  auto options = Options(Output_kind::String_list);
  options.With_size = true;
  Run_and_finish(engine, host, options);
  ASSERT_EQ(host.shown.size(), 1u);
  // The folder counts as an entry of size 0, so the summary says 4 entries and 10 + 0 + 4000 + 7 =
  // 4017 bytes.
  EXPECT_EQ(host.shown[0],
            (std::vector<std::string>{
                "a.txt Taille=10 Octet(s)", "Disc 2 Taille=0 Octet(s)",
                "song.mp3 Taille=4000 Octet(s)", "broken.wav Taille=7 Octet(s)",
                "Nombre de fichier du répertoire /music est égal à 4 Avec une taille total = "
                "4017 Octet(s)"}));
  EXPECT_EQ(engine.Total_size().Text(), "4017");
  EXPECT_EQ(fakes.search.requests.at(0).details, Entry_details::Size_and_time);
}

TEST_F(Flat_run, StringListOfASearchThatYieldsNothingShowsNoWindow) {
  host.lines = {"Memo1"};
  Run_and_finish(engine, host, Options(Output_kind::String_list, "/gone"));
  EXPECT_TRUE(host.shown.empty());
  // The old line is gone even though no window is shown: clearing does not depend on finding
  // something.
  EXPECT_TRUE(host.lines.empty());
}

// Two files of 3'221'225'472 bytes add up to 6'442'450'944, beyond the 4'294'967'295 that 32
// unsigned bits can hold.
TEST_F(Flat_run, TotalSizeIsSixtyFourBitAndResetOnlyByAStringListThatFindsSomething) {
  fakes.search.results["/big/*.*"] = {File_entry("disk.img", 3'221'225'472),
                                      File_entry("other.img", 3'221'225'472)};
  auto options = Options(Output_kind::String_list, "/big");
  options.With_size = true;
  Run_and_finish(engine, host, options);
  EXPECT_EQ(engine.Total_size().Text(), "6442450944");
  EXPECT_EQ(host.lines.at(0), "disk.img Taille=3221225472 Octet(s)");
  // A search that yields nothing leaves the total as it was.
  Run_and_finish(engine, host, Options(Output_kind::String_list, "/gone"));
  EXPECT_EQ(engine.Total_size().Text(), "6442450944");
  // The same folder again gives the same total and not twice as much, so a run that finds
  // something starts from zero.
  Run_and_finish(engine, host, options);
  EXPECT_EQ(engine.Total_size().Text(), "6442450944");
}

// The three failures are injected one at a time, each reset before the next, so each run meets
// only its own.
TEST_F(Flat_run, FailingCreateWriteOrCloseEndsTheRunWithItsCode) {
  fakes.files.create_error = 5;
  Answer_dialog();
  try {
    Run_and_finish(engine, host, Options(Output_kind::Text_file));
    FAIL() << "no failure";
  } catch (const Listing_error& error) {
    EXPECT_EQ(error.Code(), 5);
  }
  fakes.files.create_error.reset();

  // The disk fills at the third line: the listing is not put in place, nothing is closed or
  // offered.
  fakes.files.fail_at_write = 3;
  Answer_dialog();
  EXPECT_THROW(Run_and_finish(engine, host, Options(Output_kind::Text_file)), Listing_error);
  EXPECT_FALSE(fakes.files.files.contains(listing_path));
  EXPECT_TRUE(fakes.files.closed.empty());
  EXPECT_TRUE(fakes.associations.looked_up.empty());

  // Here every line is written and only the close fails, which must still keep the file from being
  // offered.
  fakes.files.fail_at_write.reset();
  fakes.files.close_error = 101;
  Answer_dialog();
  EXPECT_THROW(Run_and_finish(engine, host, Options(Output_kind::Html_file)), Listing_error);
  EXPECT_TRUE(fakes.associations.looked_up.empty());

  // The engine is usable for the next run.
  fakes.files.close_error.reset();
  EXPECT_EQ(Run_to_file(Options(Output_kind::Text_file)),
            Crlf({"a.txt", "Disc 2", "song.mp3", "broken.wav"}));
}

// With durations, a track's line can only be written once its length has been read. A failure of
// that write must not pass for a track that cannot be read: the run ends with code 101, disk full,
// and no listing is put in place.
TEST_F(Flat_run, FailingWriteOfATrackLineEndsTheRunInsteadOfLosingTheLine) {
  auto options = Options(Output_kind::Text_file);
  options.With_duration = true;
  fakes.files.fail_at_write = 3;  // "a.txt", "Disc 2", then the track's line
  Answer_dialog();
  try {
    Run_and_finish(engine, host, options);
    FAIL() << "no failure";
  } catch (const Listing_error& error) {
    EXPECT_EQ(error.Code(), 101);
  }
  EXPECT_FALSE(fakes.files.files.contains(listing_path));
}

}  // namespace
}  // namespace sorvane::testing
