// Runs of the real engine over the real platform on folders and listing files that go wrong.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "real_services.h"
#include "support/posix/deep_folder.h"
#include "support/posix/faulty_system_calls.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// Gives the exact bytes of a text listing: each line ends in CR LF, the last one too, and no lines
// give an empty string.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The listed folder and the listing's folder are kept apart, so that a listing file never turns up
// among the entries being listed. A test changes the options it gets from Options, then runs them
// through Run_to_file or Failure_code, or directly when the listing goes to the host.
class Bad_input : public ::testing::Test {
 protected:
  Temp_folder folder;
  Temp_folder output;
  Recording_host host;
  Real_services real;
  // Declared after host and real, since members are initialised in order and the engine is built
  // from both.
  Listing_engine engine{host, real.Services()};

  Listing_options Options(Output_kind kind) const {
    Listing_options options;
    options.Kind = kind;
    options.Directory = folder.Directory();
    return options;
  }
  std::string Listing_path() const { return (output.Path() / "listing").string(); }
  // Runs into the listing file and returns its bytes.
  std::string Run_to_file(const Listing_options& options) {
    host.file_names.push_back(Listing_path());
    Run_and_finish(engine, host, options);
    return Read_file(Listing_path());
  }
  // Returns 0 when the run ends without a Listing_error, which differs from the codes the tests
  // expect (2, 5 and 101). An exception of another kind passes through and fails the test.
  int Failure_code(const Listing_options& options, const std::string& path) {
    host.file_names.push_back(path);
    try {
      Run_and_finish(engine, host, options);
    } catch (const Listing_error& error) {
      return error.Code();
    }
    return 0;
  }
};

TEST_F(Bad_input, EmptyMaskOrMaskMatchingNothingListNothing) {
  folder.Write_file("a.txt");
  for (const char* mask : {"", "*.nothing"}) {
    auto options = Options(Output_kind::Text_file);
    options.Mask = mask;
    EXPECT_EQ(Run_to_file(options), "") << mask;
    // The same mask is tried again for the list shown by the host. Not even a line with a count of
    // zero may appear there.
    options.Kind = Output_kind::String_list;
    Run_and_finish(engine, host, options);
    EXPECT_TRUE(host.shown.empty()) << mask;
  }
}

// A catalogue job whose disk is not mounted must not replace the good catalogue with an
// empty one.
TEST_F(Bad_input, MissingFolderEndsTheRunAndKeepsTheEarlierListing) {
  output.Write_file("listing", "the earlier catalogue\r\n");
  auto gone = Options(Output_kind::Html_file);
  gone.Directory += "/removed";
  gone.Ordered = true;
  EXPECT_EQ(Failure_code(gone, Listing_path()), 2);
  EXPECT_EQ(Read_file(Listing_path()), "the earlier catalogue\r\n");
  // No association is looked up, which shows that the run stopped before offering the listing to a
  // program.
  EXPECT_TRUE(real.associations.looked_up.empty());
}

TEST_F(Bad_input, UnreadableFolderEndsTheRunAndKeepsTheEarlierListing) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  output.Write_file("listing", "the earlier catalogue\r\n");
  folder.Write_file("locked/a.txt");
  // The permissions go only after the file has been written, as nothing could be created inside a
  // folder with mode 0.
  ASSERT_EQ(::chmod((folder.Path() / "locked").c_str(), 0), 0);
  auto options = Options(Output_kind::Text_file);
  options.Directory += "/locked";
  EXPECT_EQ(Failure_code(options, Listing_path()), 5);
  EXPECT_EQ(Read_file(Listing_path()), "the earlier catalogue\r\n");
}

TEST_F(Bad_input, ListingFileThatCannotBeCreatedEndsTheRunWithItsMessage) {
  folder.Write_file("a.txt");
  // Here it is the parent folder that is missing, which gives the same code 2 as a missing folder
  // to list.
  EXPECT_EQ(Failure_code(Options(Output_kind::Text_file), output.Directory() + "/missing/l.txt"),
            2);
  EXPECT_EQ(Default_error_report_text(2), "Fichier introuvable.");
  if (geteuid() != 0) {
    output.Make_folder("readonly");
    // Mode 0555 lets the folder be read and entered but takes no new file, so creating the listing
    // is refused with 5 rather than 2.
    ASSERT_EQ(::chmod((output.Path() / "readonly").c_str(), 0555), 0);
    EXPECT_EQ(Failure_code(Options(Output_kind::Text_file), output.Directory() + "/readonly/l"), 5);
  }
}

TEST_F(Bad_input, FullDiskEndsTheRunWithDisquePleinAndTheEngineGoesOn) {
  // The last check relies on "file0.txt" coming first: its nine characters and CR LF make the
  // eleven bytes compared.
  for (int i = 0; i < 50; ++i) folder.Write_file("file" + std::to_string(i) + ".txt");
  // On Linux, /dev/full opens normally and refuses each write with ENOSPC, so the failure comes
  // while writing and not while creating the file.
  const int code = Failure_code(Options(Output_kind::Html_file), "/dev/full");
  EXPECT_EQ(code, 101);
  EXPECT_EQ(Default_error_report_text(code), "Disque plein.");
  EXPECT_TRUE(real.associations.looked_up.empty()) << "a failed listing is never offered";
  // The next run works.
  EXPECT_EQ(Run_to_file(Options(Output_kind::Text_file)).substr(0, 11), "file0.txt\r\n");
}

TEST_F(Bad_input, AwkwardNamesStayOnTheirLineAndCannotAddMarkup) {
  folder.Write_file("with space.txt");
  folder.Write_file("accentué.txt");
  folder.Write_file(std::string("latin1-\xE9.txt"));
  folder.Write_file("new\nline.txt");
  folder.Write_file("<b>&\"bold\".txt");
  // The text listing keeps markup characters and the lone Latin-1 byte as they are. Only the line
  // break is replaced, by "?", since it would make one name look like two entries.
  EXPECT_EQ(Run_to_file(Options(Output_kind::Text_file)),
            Crlf({"<b>&\"bold\".txt", "accentué.txt", std::string("latin1-\xE9.txt"),
                  "new?line.txt", "with space.txt"}));
  const auto html = Run_to_file(Options(Output_kind::Html_file));
  // The line breaks on both sides show that the escaped name has a line to itself.
  EXPECT_NE(html.find("\r\n&lt;b&gt;&amp;&quot;bold&quot;.txt<br>\r\n"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
}

TEST_F(Bad_input, TracksWithoutAudioNeverHangNorInventADuration) {
  // The pipe has no writer, so a plain blocking open for reading would never return.
  ASSERT_EQ(::mkfifo((folder.Path() / "song.mp3").c_str(), 0644), 0);
  folder.Write_file("empty.mp3");
  folder.Write_file("text.mp3", "just some words, no audio frames here\n");
  folder.Make_folder("x.wav");
  folder.Write_file("real.wav", Silent_wav(1000, 2500));
  auto options = Options(Output_kind::String_list);
  options.With_duration = true;
  Run_and_finish(engine, host, options);
  ASSERT_EQ(host.shown.size(), 1u);
  // Entries without a duration keep their line with a trailing space, and the count of 5 includes
  // the folder x.wav. The real track has 2500 frames at 1000 a second, 2.5 seconds, shown as 0:02
  // because the fraction is dropped.
  EXPECT_EQ(host.shown[0],
            (std::vector<std::string>{
                "empty.mp3 ", "real.wav 0:02", "song.mp3 ", "text.mp3 ", "x.wav ",
                "Nombre de fichier du répertoire " + folder.Directory() + " est égal à 5"}));
  options.Kind = Output_kind::Text_file;
  // With durations asked for, the text file leaves out the four entries that could not be timed,
  // and it has no count line.
  EXPECT_EQ(Run_to_file(options), Crlf({"\treal.wav 0:02"}));
}

TEST_F(Bad_input, TracksOfAFolderDeeperThanThePathLimitAreTimed) {
  // The folder's path is longer than PATH_MAX, so no single system call accepts it whole; both the
  // search and the track probe have to cope with that.
  Deep_folder deep(folder.Path(), PATH_MAX + 100);
  deep.Add("profond.wav", Silent_wav(1000, 2500));
  deep.Add("notes.txt");
  auto options = Options(Output_kind::Html_file);
  options.Directory = deep.Path();
  options.With_duration = true;
  const auto listing = Run_to_file(options);
  EXPECT_NE(listing.find("\r\nnotes.txt<br>\r\nprofond.wav 0:02<br>\r\n"), std::string::npos)
      << listing;
}

TEST_F(Bad_input, UnreadableTrackEndsTheRunOnceTheRestIsListed) {
  folder.Write_file("a.txt");
  folder.Write_file("b.wav", Silent_wav(1000, 2500));
  folder.Write_file("c.txt");
  output.Write_file("listing", "the earlier listing\r\n");
  // Declared before the probe and the engine that use it, so that it is destroyed after them.
  Faulty_system_calls calls({Call::Read_at, EIO});
  Exact_track_length_probe failing_reads(calls.Calls());
  auto services = real.Services();
  // Only the track probe gets the failing reads; the search and the listing file keep the real
  // services, so the error can come from nowhere but b.wav.
  Listing_engine reading(
      host, Listing_services{services.search, services.files, failing_reads, services.associations,
                             services.launcher, services.date_settings});
  auto options = Options(Output_kind::Text_file);
  options.With_duration = true;
  host.file_names.push_back(Listing_path());
  try {
    Run_and_finish(reading, host, options);
    ADD_FAILURE() << "a track that could not be read passed for one without audio";
  } catch (const Unreadable_entries_error& error) {
    // The message names the full path of the track and the system's error, EIO, which is 5 on
    // Linux.
    EXPECT_EQ(error.what(),
              "Fichiers illisibles : " + folder.Directory() + "/b.wav (Erreur E/S 5.)");
  }
  // The rest is listed and put in place, but not offered.
  EXPECT_EQ(Read_file(Listing_path()), Crlf({"a.txt", "c.txt"}));
  EXPECT_TRUE(real.associations.looked_up.empty());
}

}  // namespace
}  // namespace sorvane::testing
