// Runs that cannot do all they were asked: they end as failures, never as successes, and never
// at the cost of the user's earlier listing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"

namespace sorvane::testing {
namespace {

// The fixture has three sub-folders, of which Beta has no entries, and a listing already in place,
// so that a test can tell a file left alone from one replaced. Tests make folders or tracks
// unreadable by giving the fakes an error code for their path.
class Run_failures : public Engine_test {
 protected:
  void SetUp() override {
    fakes.search.results["/root/*.*"] =
        With_dot_entries({Folder_entry("Alpha"), Folder_entry("Beta"), Folder_entry("Gamma")});
    fakes.search.results["/root/Alpha/*.*"] = With_dot_entries({File_entry("a.txt")});
    fakes.search.results["/root/Gamma/*.*"] = With_dot_entries({File_entry("g.txt")});
    fakes.files.files[listing_path] = "the earlier listing\r\n";
  }
  Listing_options Sub_folders(Output_kind kind) {
    auto options = Options(kind, "/root");
    options.Browse_sub_folders = true;
    return options;
  }
  // Runs with the dialog answered; the text of the failure, or "" when the run succeeded.
  std::string Failure_of_run(const Listing_options& options) {
    // The answer is given for all kinds, including String_list, which needs no file.
    Answer_dialog();
    try {
      Run_and_finish(engine, host, options);
    } catch (const Listing_error& error) {
      // Unreadable_entries_error is caught here too, being a Listing_error, so a partial listing
      // and a run that made none both come back as text. Tests tell them apart by the message and
      // by the listing left behind.
      return error.what();
    }
    return "";
  }
};

// Here the selected folder itself cannot be read, so there is nothing to list. The failure is the
// bare system message, without the "Dossiers illisibles" list that unreadable folders further down
// give.
TEST_F(Run_failures, UnreadableFolderEndsEveryKindBeforeAnyListingIsMade) {
  fakes.search.unreadable_folders["/gone"] = 2;
  for (const std::string run : {"flat", "sub-folders", "whole tree"}) {
    for (const auto kind :
         {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list,
          Output_kind::Csv_file, Output_kind::Json_file}) {
      SCOPED_TRACE(run + " " + std::to_string(static_cast<int>(kind)));
      auto options = Options(kind, "/gone");
      options.Browse_sub_folders = run == "sub-folders";
      options.Browse_recursively = run == "whole tree";
      EXPECT_EQ(Failure_of_run(options), "Fichier introuvable.");
      EXPECT_EQ(Listing(), "the earlier listing\r\n");
      // No listing file was finished, no window was shown and nothing was looked up for opening,
      // so the failure came before any result reached the user.
      EXPECT_TRUE(fakes.files.closed.empty());
      EXPECT_TRUE(host.shown.empty());
      EXPECT_TRUE(fakes.associations.looked_up.empty());
      EXPECT_FALSE(host.progress_visible);
      // Drops any answer this run did not use, so that it cannot serve the next one.
      host.file_names.clear();
    }
  }
}

TEST_F(Run_failures, UnreadableSubFolderKeepsItsHeaderTheOthersAreListedAndTheRunFails) {
  fakes.search.unreadable_folders["/root/Beta"] = 5;
  auto options = Sub_folders(Output_kind::Html_file);
  // Ordered is what turns the entries into <ol> and <li> items in the expected HTML.
  options.Ordered = true;
  EXPECT_EQ(Failure_of_run(options), "Dossiers illisibles : /root/Beta (Accès au fichier refusé.)");
  // Put in place whole, with the bytes an empty sub-folder would have; not offered for opening.
  EXPECT_EQ(Listing(), Html({
                           "//Un logiciel écrit par Quennard.<br>",
                           "//Le répertoire qui est énuméré : /root<br>",
                           "//Avec le masque des caractères jokers suivant : <code><font "
                           "color=\"blue\" size=\"3\">*.*</font></code><br>",
                           "Nom du disque : /root/Alpha<br>",
                           "<ol>",
                           "\t<li>a.txt<br>",
                           "</ol>",
                           "Nom du disque : /root/Beta<br>",
                           "<ol>",
                           "</ol>",
                           "Nom du disque : /root/Gamma<br>",
                           "<ol>",
                           "\t<li>g.txt<br>",
                           "</ol>",
                       }));
  EXPECT_TRUE(fakes.associations.looked_up.empty());
  EXPECT_FALSE(host.progress_visible);
}

TEST_F(Run_failures, EveryUnreadableSubFolderIsNamedAndTheListingLinesAreStillShown) {
  fakes.search.unreadable_folders["/root/Alpha"] = 5;
  fakes.search.unreadable_folders["/root/Gamma"] = 2;
  // Failure_of_run gives only the text, and this test also looks at the entries the exception
  // carries, so it catches the exception itself.
  try {
    Run_and_finish(engine, host, Sub_folders(Output_kind::String_list));
    // Without this, a run that threw nothing would skip the checks in the handler and go on.
    FAIL() << "the run passed for a success";
  } catch (const Unreadable_entries_error& error) {
    EXPECT_STREQ(error.what(),
                 "Dossiers illisibles : /root/Alpha (Accès au fichier refusé.), "
                 "/root/Gamma (Fichier introuvable.)");
    // The size is asserted first because the next line indexes the second entry.
    ASSERT_EQ(error.Entries().size(), 2u);
    EXPECT_EQ(error.Entries()[1].failure.Path(), "/root/Gamma");
  }
  // The window was shown although the run threw. Alpha and Gamma keep their headers, and Beta,
  // which is readable but empty, looks the same as they do.
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0],
            (std::vector<std::string>{"Nom du disque : /root/Alpha", "Nom du disque : /root/Beta",
                                      "Nom du disque : /root/Gamma"}));
  // The next run starts with no failure left over.
  fakes.search.unreadable_folders.clear();
  // The same engine runs again, so failures it had kept from the run above would turn this one
  // into a failure.
  EXPECT_EQ(Failure_of_run(Sub_folders(Output_kind::Text_file)), "");
}

TEST_F(Run_failures, UnreadableTrackIsNamedTheRestListedAndTheListingPutInPlace) {
  // One track with a length, one that cannot be read, one file that is no track, and d.wav, which
  // has no length and no error.
  fakes.search.results["/music/*.*"] = With_dot_entries(
      {File_entry("a.mp3"), File_entry("b.mp3"), File_entry("c.txt"), File_entry("d.wav")});
  fakes.tracks.lengths["/music/a.mp3"] = 61'000;
  fakes.tracks.unreadable_tracks["/music/b.mp3"] = 5;
  // Content that is not a playable track keeps its rule: no duration, and no failure.
  const std::string failure = "Fichiers illisibles : /music/b.mp3 (Accès au fichier refusé.)";
  // What each kind must leave behind: the bytes of the listing file, and the lines of the window
  // when there is one.
  struct Case {
    Output_kind kind;
    std::string listing;
    std::vector<std::string> shown;
  };
  // The text and HTML listings leave out b.mp3 and d.wav, which have no duration to show. The
  // window keeps both, with the space that would come before the duration, and counts all four
  // entries.
  const Case cases[] = {
      {Output_kind::Text_file, Crlf({"\ta.mp3 1:01", "c.txt"}), {}},
      {Output_kind::Html_file,
       Html({"//Le répertoire qui est énuméré : /music<br>",
             "//Avec le masque des caractères jokers suivant : *.*<br>", "a.mp3 1:01<br>",
             "c.txt<br>"}),
       {}},
      {Output_kind::String_list,
       "the earlier listing\r\n",
       {"a.mp3 1:01", "b.mp3 ", "d.wav ", "Nombre de fichier du répertoire /music est égal à 4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    auto options = Options(c.kind, "/music");
    options.With_duration = true;
    host.shown.clear();
    // The earlier listing is put back for each case, because a file kind replaces it and the
    // String_list case must find it untouched.
    fakes.files.files[listing_path] = "the earlier listing\r\n";
    EXPECT_EQ(Failure_of_run(options), failure);
    EXPECT_EQ(Listing(), c.listing);
    // The listing window is shown before the failure, and a listing file is not offered.
    EXPECT_EQ(host.shown, c.shown.empty() ? std::vector<std::vector<std::string>>{}
                                          : std::vector<std::vector<std::string>>{c.shown});
    EXPECT_TRUE(fakes.associations.looked_up.empty());
    host.file_names.clear();
  }
}

// A folder that may be read but not searched gives its names but not their sizes and dates:
// every name is listed, as an entry without the facts that could not be read, each such entry
// is named, and the listing is put in place but the run fails. Dot names are passed over as
// ever, however their reading went.
TEST_F(Run_failures, UnreadableDetailsLeaveTheirEntriesListedWithoutThemAndFailTheRun) {
  // Sizes are 3 for a.txt and 4 for b.txt. As b.txt's details cannot be read, its 4 bytes must
  // appear neither on its line nor in the total, which stays at 3.
  fakes.search.results["/shut/*.*"] =
      With_dot_entries({File_entry("a.txt", 3, {2024, 3, 7, 13, 5, 9}), File_entry("b.txt", 4),
                        Folder_entry("sub")});
  // The two dot names fail as well, yet the expected failure does not name them.
  for (const char* name : {".", "..", "b.txt", "sub"}) {
    fakes.search.unreadable_details[std::string("/shut/") + name] = 5;
  }
  // A folder whose details cannot be read cannot be read either; it is named once.
  fakes.search.unreadable_folders["/shut/sub"] = 5;
  // Folders come first, then files after " ; " with a small letter. The sub-folder is named in the
  // flat runs too, where it is an entry whose details failed, and not only where the walk tries to
  // enter it.
  const std::string failure =
      "Dossiers illisibles : /shut/sub (Accès au fichier refusé.) ; fichiers illisibles : "
      "/shut/b.txt (Accès au fichier refusé.)";
  const std::string a_line = "a.txt Avec une date 07/03/2024 13:05:09 taille=3 Octet(s)";
  struct Case {
    bool whole_tree;
    Output_kind kind;
    std::string listing;
    std::vector<std::string> shown;
  };
  // Browsing the whole tree adds headers to the window and drops the count line. The CSV is the
  // same both ways, since an unreadable folder adds no rows.
  const Case cases[] = {
      {false,
       Output_kind::String_list,
       "the earlier listing\r\n",
       {a_line, "b.txt", "sub",
        "Nombre de fichier du répertoire /shut est égal à 3 Avec une taille total = 3 Octet(s)"}},
      {false,
       Output_kind::Csv_file,
       "\xEF\xBB\xBF" + Crlf({"dossier;nom;type;taille;date;duree_ms",
                              "\"/shut\";\"a.txt\";fichier;3;2024-03-07T13:05:09+00:00;",
                              "\"/shut\";\"b.txt\";fichier;;;", "\"/shut\";\"sub\";dossier;;;"}),
       {}},
      {true,
       Output_kind::String_list,
       "the earlier listing\r\n",
       {"Nom du disque : /shut", a_line, "b.txt", "sub", "Nom du disque : /shut/sub"}},
      {true,
       Output_kind::Csv_file,
       "\xEF\xBB\xBF" + Crlf({"dossier;nom;type;taille;date;duree_ms",
                              "\"/shut\";\"a.txt\";fichier;3;2024-03-07T13:05:09+00:00;",
                              "\"/shut\";\"b.txt\";fichier;;;", "\"/shut\";\"sub\";dossier;;;"}),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.whole_tree ? "whole tree " : "flat ") +
                 std::to_string(static_cast<int>(c.kind)));
    auto options = Options(c.kind, "/shut");
    options.With_size = options.With_date = true;
    // In the whole-tree runs, sub fails twice, once for its details and once for its reading, and
    // the expected text names it a single time.
    options.Browse_recursively = c.whole_tree;
    host.shown.clear();
    fakes.files.files[listing_path] = "the earlier listing\r\n";
    EXPECT_EQ(Failure_of_run(options), failure);
    EXPECT_EQ(Listing(), c.listing);
    EXPECT_EQ(host.shown, c.shown.empty() ? std::vector<std::vector<std::string>>{}
                                          : std::vector<std::vector<std::string>>{c.shown});
    EXPECT_TRUE(fakes.associations.looked_up.empty());
    host.file_names.clear();
  }
}

TEST_F(Run_failures, MaskHoldingASeparatorIsRefusedBeforeAnythingHappens) {
  // A separator at the start, in the middle or after "..": any of them would make the search reach
  // outside the folder being listed.
  for (const char* mask : {"sub/*.mp3", "../*", "/"}) {
    for (const auto kind :
         {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list}) {
      auto options = Options(kind, "/root");
      options.Mask = mask;
      EXPECT_EQ(Failure_of_run(options), "Le masque ne doit pas contenir de « / ».") << mask;
      // The same refusal must come when sub-folders are browsed, where the mask would be used in
      // each of them.
      options.Browse_sub_folders = true;
      EXPECT_EQ(Failure_of_run(options), "Le masque ne doit pas contenir de « / ».") << mask;
    }
  }
  // The checks cover all the runs above together: no dialog was opened, no folder was searched and
  // the earlier listing is intact.
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_TRUE(fakes.search.requests.empty());
  EXPECT_EQ(Listing(), "the earlier listing\r\n");
}

// A search that runs out of memory.
class Exhausted_search : public Directory_search {
 public:
  // Throws whatever it is asked, so the first search of a run is enough to end it.
  Search_result Search(std::string_view, std::string_view, Search_filter, Entry_details) override {
    throw std::bad_alloc();
  }
};

TEST_F(Run_failures, RunningOutOfMemoryIsReportedInFrench) {
  // Declared before the engine that uses it, so that it is destroyed after it.
  Exhausted_search exhausted;
  auto services = fakes.Services();
  // The engine differs from the fixture's in its search, while the files stay the fakes' own, so
  // Listing() still shows what became of the earlier listing.
  Listing_engine starved(host, Listing_services{exhausted,
                                                services.files,
                                                services.tracks,
                                                services.associations,
                                                services.launcher,
                                                {}});
  // The dialog is answered so that a cancelled dialog cannot be the reason why nothing was listed.
  host.file_names.push_back(listing_path);
  try {
    Run_and_finish(starved, host, Options(Output_kind::Text_file, "/root"));
    FAIL() << "no failure";
  } catch (const Listing_error& error) {
    // The std::bad_alloc must not reach the caller as it is: it arrives as a Listing_error with a
    // message for the user.
    EXPECT_STREQ(error.what(), "Mémoire insuffisante.");
  }
  EXPECT_EQ(Listing(), "the earlier listing\r\n");
}

TEST_F(Run_failures, TotalOfHugeSizesNeverOverflows) {
  // The largest size is 9223372036854775807. Two of them, 18446744073709551614, would still fit in
  // an unsigned 64-bit total, so it takes three to show that the total goes beyond 64 bits.
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  fakes.search.results["/sparse/*.*"] = {File_entry("a.img", largest), File_entry("b.img", largest),
                                         File_entry("c.img", largest)};
  auto options = Options(Output_kind::String_list, "/sparse");
  options.With_size = true;
  Run_and_finish(engine, host, options);
  // Three times the largest size is 27670116110564327421. The engine's total and the window's
  // count line must both give every digit.
  EXPECT_EQ(engine.Total_size().Text(), "27670116110564327421");
  EXPECT_EQ(host.shown.at(0).back(),
            "Nombre de fichier du répertoire /sparse est égal à 3 Avec une taille total = "
            "27670116110564327421 Octet(s)");
}

}  // namespace
}  // namespace sorvane::testing
