// The catalogue: one page of whole collections, read back and held to the JSON listing of the
// same folders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"
#include "support/catalogue_reader.h"
#include "support/record_parsers.h"

namespace sorvane::testing {
namespace {

// The entry comes in by value, so the caller's literal is changed and handed back.
// `utc_offset_minutes` is local time less UTC: 60 for the winter entries, 120 for the summer ones.
Search_entry Dated(Search_entry entry, Local_date_time when, int utc_offset_minutes) {
  entry.last_write = when;
  entry.utc_offset_minutes = utc_offset_minutes;
  return entry;
}

// Each test describes folders in `fakes`, runs the engine against them and reads the written
// listing back. The JSON listing serves as the reference, so a fixture needs no expected page of
// its own.
class Catalogue_run : public Engine_test {
 protected:
  // `roots` must not be empty: the first becomes the run's directory and the rest go to
  // `further_roots`. The time of making is fixed so that a test can expect its exact text. Size,
  // date and recursion are left unset, while `Json_folders` has to ask for them, so the comparison
  // also shows that a catalogue holds them unasked.
  Listing_options Catalogue_of(std::vector<std::string> roots) const {
    auto options = Options(Output_kind::Catalogue_file, roots.front());
    options.Catalogue.further_roots.assign(roots.begin() + 1, roots.end());
    options.Catalogue.made_at = {2024, 3, 7, 13, 5, 9};
    options.Catalogue.made_at_utc_offset_minutes = 60;
    options.With_duration = true;
    return options;
  }
  // Runs with the dialog answered; the run's failure, if any, in `failure`.
  std::string Run_for(const Listing_options& options, std::string& failure) {
    // Without this, a run that wrote nothing would hand back the page of the run before.
    // `Listing()` gives an empty string for an erased file.
    fakes.files.files.erase(listing_path);
    Answer_dialog();
    failure.clear();
    try {
      Run_and_finish(engine, host, options);
    } catch (const Listing_error& error) {
      // The failure is kept and not rethrown, so whatever the run wrote before it can still be
      // read and compared. Other exceptions pass through to the caller.
      failure = error.what();
    }
    return Listing();
  }
  // The JSON listing of each root, whole tree with every value, their folders one after another.
  std::vector<Catalogue_folder> Json_folders(const std::vector<std::string>& roots,
                                             std::string& failures) {
    // One run is made for each root, in the order given, because the comparison with the
    // catalogue's folders depends on order. Failures are appended to `failures` with nothing
    // between them, so the caller must pass in an empty string.
    std::vector<Catalogue_folder> folders;
    for (const auto& root : roots) {
      auto options = Options(Output_kind::Json_file, root);
      options.Browse_recursively = options.With_size = options.With_date = true;
      options.With_duration = true;
      std::string failure;
      const auto json = Folders_of_json_listing(Run_for(options, failure));
      folders.insert(folders.end(), json.begin(), json.end());
      failures += failure;
    }
    return folders;
  }
};

// `make` fills the fakes for `roots`. It runs after `Fixtures` has returned, which is why the
// lambdas that use `winter` and `summer` capture them by value.
struct Fixture {
  std::string name;
  std::vector<std::string> roots;
  std::function<void(Fake_services&)> make;
};

std::vector<Fixture> Fixtures() {
  const Local_date_time winter{2024, 1, 15, 8, 30, 0};
  const Local_date_time summer{2024, 7, 1, 23, 59, 59};
  return {
      {"empty folders",
       {"/empty"},
       [](Fake_services& fakes) {
         // Searches are keyed by the folder, a slash and the mask. A sub-folder needs a key of its
         // own, even when it holds only the dot entries.
         fakes.search.results["/empty/*.*"] = With_dot_entries({Folder_entry("Nothing")});
         fakes.search.results["/empty/Nothing/*.*"] = With_dot_entries({});
       }},
      {"hostile names",
       {"/hostile"},
       [=](Fake_services& fakes) {
         // These names hold quotes, markup, backslashes and line breaks. In HTML, `<!--` followed
         // by `<script` inside a script block keeps the next closing tag from ending that block,
         // so a page that embeds such a name unescaped would be misread from there on.
         fakes.search.results["/hostile/*.*"] = With_dot_entries({
             Dated(File_entry("\"&<>'.txt", 3), winter, 60),
             Dated(File_entry("<\\script><script>alert(3)<\\script>", 1), summer, 120),
             Dated(File_entry("<!--<script>", 2), summer, 120),
             Dated(File_entry("<img src=x onerror=alert(1)>.mp3", 9), winter, 60),
             Dated(File_entry("<script>alert(2)<script>.txt", 4), winter, 60),
             File_entry("back\\slash \\3c and\ttab\r\nline"),
             Folder_entry("<b>bold<b>"),
         });
         fakes.search.results["/hostile/<b>bold<b>/*.*"] =
             With_dot_entries({File_entry("=1+2;\"x\".csv", 10)});
         fakes.tracks.lengths["/hostile/<img src=x onerror=alert(1)>.mp3"] = 61'234;
       }},
      {"names that are not UTF-8",
       {"/bytes"},
       [](Fake_services& fakes) {
         // FF and FE occur nowhere in UTF-8. C3 and E9 each start a longer sequence, but here no
         // continuation byte follows them. The bad bytes stand in a file name, a folder name and
         // the path of a track.
         fakes.search.results["/bytes/*.*"] =
             With_dot_entries({File_entry("bad\xFF\xFEname.txt", 5), Folder_entry("dossier\xC3")});
         fakes.search.results["/bytes/dossier\xC3/*.*"] =
             With_dot_entries({File_entry("\xE9t\xE9.mp3", 7)});
         fakes.tracks.lengths["/bytes/dossier\xC3/\xE9t\xE9.mp3"] = 1'000;
       }},
      {"two roots",
       {"/one", "/two"},
       [=](Fake_services& fakes) {
         fakes.search.results["/one/*.*"] =
             With_dot_entries({Dated(File_entry("a.flac", 1'000'000), winter, 60)});
         fakes.search.results["/two/*.*"] = With_dot_entries(
             {Folder_entry("Album"), Dated(File_entry("b.ogg", 2'000'000), summer, 120)});
         fakes.search.results["/two/Album/*.*"] = With_dot_entries({File_entry("c.opus", 3)});
         fakes.tracks.lengths["/one/a.flac"] = 180'000;
         fakes.tracks.lengths["/two/b.ogg"] = 240'500;
       }},
      {"an unreadable folder and a link",
       {"/locked"},
       [](Fake_services& fakes) {
         // Neither `Closed` nor the link `Elsewhere` is given any search results. Page and JSON
         // must agree on how both appear and on the failure text.
         fakes.search.results["/locked/*.*"] = With_dot_entries(
             {Folder_entry("Closed"), Folder_link_entry("Elsewhere"), File_entry("open.txt", 2)});
         fakes.search.unreadable_folders["/locked/Closed"] = 5;
       }},
      {"a deep tree over centuries and zones",
       {"/deep"},
       [](Fake_services& fakes) {
         std::string folder = "/deep";
         // Years run from 1601 to 1601 + 59 * 150 = 10451, passing 9999 at level 56. The day stays
         // within 1 to 28, so it exists in every month. Offsets step through -180, -90, 0, 90 and
         // 180 minutes.
         for (int level = 0; level < 60; ++level) {
           const Local_date_time when{1601 + level * 150, 1 + level % 12, 1 + level % 28,
                                      level % 24,         level,          59 - level};
           fakes.search.results[folder + "/*.*"] = With_dot_entries(
               {Dated(File_entry("file " + std::to_string(level) + ".txt", level * 1'000'003LL),
                      when, (level % 5 - 2) * 90),
                Folder_entry("level " + std::to_string(level + 1))});
           // The path grows by one level, so the next pass registers the child that this pass has
           // just listed.
           folder += "/level " + std::to_string(level + 1);
         }
         // The loop leaves `folder` at level 60, which was listed by its parent but has no results
         // yet. It takes the extremes: a size of 2^40, beyond 32 bits, a five-digit and a negative
         // year, and offsets of +14:00 and -12:00.
         fakes.search.results[folder + "/*.*"] = With_dot_entries(
             {Dated(File_entry("far future", 1LL << 40), {12024, 12, 31, 23, 59, 59}, 840),
              Dated(File_entry("far past", 0), {-44, 3, 15, 12, 0, 0}, -720)});
       }},
  };
}

TEST_F(Catalogue_run, HoldsWhatTheJsonListingHoldsForEveryFixture) {
  for (const auto& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.name);
    // All fixtures share one set of fakes, so what an earlier one registered must go before the
    // next is made.
    fakes.search.results.clear();
    fakes.search.unreadable_folders.clear();
    fakes.tracks.lengths.clear();
    fixture.make(fakes);
    std::string json_failure;
    std::string failure;
    std::vector<Catalogue_folder> json;
    Catalogue_page page;
    try {
      json = Json_folders(fixture.roots, json_failure);
      page = Read_catalogue_page(Run_for(Catalogue_of(fixture.roots), failure));
    } catch (const std::exception& error) {
      // A listing that cannot be parsed fails its own fixture, with the bytes shown, and the loop
      // goes on to the next.
      ADD_FAILURE() << error.what() << "\n" << Listing();
      continue;
    }
    EXPECT_EQ(page.folders, json);
    EXPECT_EQ(failure, json_failure);
    // The loop below indexes both lists by the same number, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(page.roots.size(), fixture.roots.size());
    for (std::size_t root = 0; root < page.roots.size(); ++root) {
      // `page.roots` holds positions in `page.folders`, not paths.
      EXPECT_EQ(page.folders[page.roots[root]].path, fixture.roots[root]);
    }
  }
}

// A drive's root as Windows names it: its sub-folders join as "C:\\Jazz", and the tree still
// finds each folder's parent.
TEST_F(Catalogue_run, ADrivesRootKeepsItsTreeWithWindowsSeparators) {
  // The fixture's own engine was built with the other separator, so a second one is made over the
  // same host and fakes. `Run_for` drives the fixture's engine and cannot be used here.
  auto services = fakes.Services();
  services.path_separator = '\\';
  Listing_engine windows_engine(host, services);
  // The root already ends in a backslash and the join adds another, so the sub-folder's path has
  // two before `Jazz` and one before `Live`. The mask is still joined with a slash.
  fakes.search.results["C:\\/*.*"] = {Folder_entry("Jazz"), File_entry("boot.ini", 3)};
  fakes.search.results["C:\\\\Jazz/*.*"] = With_dot_entries({Folder_entry("Live")});
  fakes.search.results["C:\\\\Jazz\\Live/*.*"] = With_dot_entries({File_entry("a.wav", 1)});
  fakes.search.results["D:\\/*.*"] = {File_entry("d.txt", 2)};
  Answer_dialog();
  Run_and_finish(windows_engine, host, Catalogue_of({"C:\\", "D:\\"}));
  const auto page = Read_catalogue_page(Listing());
  std::vector<std::string> paths;
  for (const auto& folder : page.folders) paths.push_back(folder.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\", "C:\\\\Jazz", "C:\\\\Jazz\\Live", "D:\\"}));
  // The first drive takes positions 0 to 2 with its root, `Jazz` and `Live`, so the second drive's
  // root is at 3.
  EXPECT_EQ(page.roots, (std::vector<std::size_t>{0, 3}));
}

TEST_F(Catalogue_run, SaysWhenAndWithWhatItWasMade) {
  fakes.search.results["/music/*.*"] = With_dot_entries({File_entry("a.mp3")});
  std::string failure;
  auto options = Catalogue_of({"/music"});
  options.Mask = "*.mp3";
  auto page = Read_catalogue_page(Run_for(options, failure));
  EXPECT_EQ(page.description["cree"].text, "2024-03-07T13:05:09+01:00");
  EXPECT_EQ(page.description["masque"].text, "*.mp3");
  std::vector<std::string> keys;
  for (const auto& column : page.description["colonnes"].items) keys.push_back(column["cle"].text);
  EXPECT_EQ(keys, (std::vector<std::string>{"nom", "taille", "date", "duree_ms"}));
  // Without durations, for speed, the column is left out and no track is read.
  options.With_duration = false;
  // The first run asked for durations, so its probes must be forgotten before the check that the
  // second makes none.
  fakes.tracks.probed.clear();
  page = Read_catalogue_page(Run_for(options, failure));
  keys.clear();
  for (const auto& column : page.description["colonnes"].items) keys.push_back(column["cle"].text);
  EXPECT_EQ(keys, (std::vector<std::string>{"nom", "taille", "date"}));
  EXPECT_TRUE(fakes.tracks.probed.empty());
}

TEST_F(Catalogue_run, ARootThatCannotBeReadEndsTheRunBeforeAnyPageIsMade) {
  fakes.search.results["/one/*.*"] = With_dot_entries({File_entry("a.txt")});
  fakes.search.unreadable_folders["/two"] = 2;
  // `Run_for` would erase this page and swallow the error, so the run is made directly. The first
  // root is readable, so the test shows that a later root's failure also comes before any write.
  fakes.files.files[listing_path] = "earlier page";
  Answer_dialog();
  try {
    Run_and_finish(engine, host, Catalogue_of({"/one", "/two"}));
    FAIL() << "the run did not fail";
  } catch (const Listing_error& error) {
    EXPECT_EQ(error.Path(), "/two");
  }
  EXPECT_EQ(Listing(), "earlier page");
  EXPECT_EQ(fakes.files.writes, 0);
}

TEST_F(Catalogue_run, AFolderGivenTwiceIsCataloguedOnce) {
  fakes.search.results["/one/*.*"] = With_dot_entries({File_entry("a.txt")});
  fakes.search.results["/again/*.*"] = fakes.search.results["/one/*.*"];
  // Equal identities mark the two paths as one folder. The path given first is the one kept.
  fakes.search.identities["/one"] = {1, 7};
  fakes.search.identities["/again"] = {1, 7};
  std::string failure;
  const auto page = Read_catalogue_page(Run_for(Catalogue_of({"/one", "/again"}), failure));
  ASSERT_EQ(page.folders.size(), 1u);
  EXPECT_EQ(page.folders[0].path, "/one");
}

// The page runs its own script and style and nothing else: names and paths are data, in blocks
// that no browser runs and that none can end early.
TEST_F(Catalogue_run, NamesAreDataThatNoBrowserRuns) {
  fakes.search.results["/<script>alert(1)</script>/*.*"] =
      With_dot_entries({File_entry("</script><script>alert(2)</script>")});
  std::string failure;
  const std::string page = Run_for(Catalogue_of({"/<script>alert(1)</script>"}), failure);
  const auto policy_start = page.find("http-equiv=\"Content-Security-Policy\" content=\"");
  ASSERT_NE(policy_start, std::string::npos);
  // The slice ends at the tag's closing bracket, so the checks below see the policy alone and not
  // the rest of the page.
  const std::string policy = page.substr(policy_start, page.find('>', policy_start) - policy_start);
  for (const char* part :
       {"default-src 'none'", "connect-src 'none'", "script-src 'sha256-", "style-src 'sha256-"}) {
    EXPECT_NE(policy.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
  // One script runs, the page's own; every other block is data.
  std::size_t scripts = 0;
  // Each tag is cut just before its closing bracket, so one without attributes reads exactly
  // `<script`. A name written unescaped would add such a tag and raise the count above one.
  for (auto at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) {
    const auto tag = page.substr(at, page.find('>', at) - at);
    if (tag == "<script")
      ++scripts;
    else
      EXPECT_TRUE(tag.find("type=\"application/") != std::string::npos) << tag;
  }
  EXPECT_EQ(scripts, 1u);
  EXPECT_NE(page.find("<title>Catalogue : /&lt;script&gt;alert(1)&lt;/script&gt;</title>"),
            std::string::npos);
  const auto read = Read_catalogue_page(page);
  ASSERT_EQ(read.folders.size(), 1u);
  // Escaping must also be undone on reading: the name comes back exactly as the folder gave it.
  EXPECT_EQ(read.folders[0].entries.at(0).name, "</script><script>alert(2)</script>");
}

}  // namespace
}  // namespace sorvane::testing
