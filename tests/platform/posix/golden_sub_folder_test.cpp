// Whole sub-folder listings of a real folder tree, compared byte for byte with tests/golden/,
// and the root of the file system seen through a search that takes a temporary folder for "/".
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "real_services.h"
#include "support/golden_fixture.h"
#include "support/recording_host.h"

namespace sorvane::testing {
namespace {

// Serves every folder from under `root`, so that the engine can list "/" without reading the
// machine's own root. A folder keeps its form: "//usr" is read as root + "//usr".
class Rooted_search : public Directory_search {
 public:
  // `real` is held by reference and not owned, so it must outlive this object; `root` is copied
  // in.
  Rooted_search(Directory_search& real, std::string root) : real_(real), root_(std::move(root)) {}
  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    // Plain concatenation with no separator added or removed: with root "/tmp/x", "/" becomes
    // "/tmp/x/" and "//Alpha" becomes "/tmp/x//Alpha", which POSIX resolves like a single slash.
    // The engine still sees only its own form of the name.
    return real_.Search(root_ + std::string(folder), mask, filter, details);
  }

 private:
  Directory_search& real_;
  std::string root_;
};

class Golden_sub_folders : public ::testing::Test {
 protected:
  Temp_folder fixture;
  Temp_folder output;
  Real_services real;
  // A member, not a local of Run, so that a test can still inspect progress and questions after
  // Run has returned or thrown. It gathers the answers and windows of successive runs.
  Recording_host host;

  void SetUp() override { Make_sub_folder_golden_folder(fixture); }

  // Returns the bytes of the file, or the joined lines of the window for a String_list. Every run
  // uses the same output path, and an exception from the engine passes through to the test.
  std::string Run(Directory_search& through, const Listing_options& options) {
    Listing_engine engine(host, real.Services("fr_FR", &through));
    const auto path = (output.Path() / "listing").string();
    host.file_names.push_back(path);
    Run_and_finish(engine, host, options);
    if (options.Kind != Output_kind::String_list) return Read_file(path);
    if (host.shown.empty()) return "<no window>";
    // The host is shared between runs, so the last window is the one this run opened.
    return Joined_lines(host.shown.back());
  }
};

TEST_F(Golden_sub_folders, EveryKindAndOptionMatchesItsExpectedBytes) {
  for (const auto& golden : Sub_folder_golden_cases(fixture.Directory())) {
    const auto actual = Run(real.search, golden.options);
    EXPECT_EQ(actual, Golden_expected(golden, fixture.Directory(), actual)) << golden.name;
    EXPECT_FALSE(host.progress_visible);
  }
}

TEST_F(Golden_sub_folders, SubFoldersOfTheRootAreJoinedWithADoubleSeparator) {
  Rooted_search rooted(real.search, fixture.Directory());
  Listing_options options;
  options.Kind = Output_kind::Text_file;
  options.Browse_sub_folders = true;
  options.Directory = "/";
  // The folder "/" plus a separator plus "Alpha" gives "//Alpha". A folder without files still
  // gets its header, as "//empty" shows.
  EXPECT_EQ(Run(rooted, options),
            "A partir du répertoire : /\r\n"
            "Nom du disque : //Alpha\r\n"
            "inner.wav\r\n"
            "one.wav\r\n"
            "two.txt\r\n"
            "Nom du disque : //beta\r\n"
            "b.txt\r\n"
            "Nom du disque : //empty\r\n");
  // One step for each of the three headers above.
  EXPECT_EQ(host.progress_maximum, 3);
}

TEST_F(Golden_sub_folders, UnreadableSubFolderKeepsItsHeaderTheOthersAreListedAndTheRunFails) {
  // Permission bits do not stop the super-user, so mode 0 would leave Alpha readable.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ASSERT_EQ(::chmod((fixture.Path() / "Alpha").c_str(), 0), 0);
  Listing_options options;
  options.Kind = Output_kind::Text_file;
  options.Browse_sub_folders = true;
  options.Directory = fixture.Directory();
  const std::string dir = fixture.Directory();
  try {
    Run(real.search, options);
    // Non-fatal, so the file is still compared below.
    ADD_FAILURE() << "the run passed for a success";
  } catch (const Unreadable_entries_error& error) {
    EXPECT_STREQ(error.what(),
                 ("Dossiers illisibles : " + dir + "/Alpha (Accès au fichier refusé.)").c_str());
  }
  // Run threw before it could return the bytes, so they are read from the path it uses. Alpha's
  // header is directly followed by beta's.
  EXPECT_EQ(Read_file(output.Path() / "listing"),
            "A partir du répertoire : " + dir + "\r\n" + "Nom du disque : " + dir + "/Alpha\r\n" +
                "Nom du disque : " + dir + "/beta\r\n" + "b.txt\r\n" + "Nom du disque : " + dir +
                "/empty\r\n");
  EXPECT_TRUE(host.questions.empty()) << "a failed run offers nothing for opening";
}

}  // namespace
}  // namespace sorvane::testing
