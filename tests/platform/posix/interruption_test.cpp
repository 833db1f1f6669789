#include "platform/interruption.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "support/posix/interrupted_writer.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Names_in;
using testing::Read_file;

// A run that writes a listing over an earlier one on a file system without unnamed files, in a
// child process that cleans up when interrupted, stopped part way by a signal.
class Interrupted_run_test : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Write_file("catalogue.txt", "earlier\r\n"); }

  // Starts the child and returns once its hidden file is there; -1 when the child failed.
  pid_t Start_writing(bool started_ignoring_hangups) {
    return testing::Start_interrupted_writer(
        (folder_.Path() / "catalogue.txt").string(), [started_ignoring_hangups] {
          if (started_ignoring_hangups) std::signal(SIGHUP, SIG_IGN);  // as nohup starts it
          Clean_up_when_interrupted();
        });
  }

  static int Wait(pid_t child) { return testing::Signal_that_ended(child); }

  testing::Temp_folder folder_;
};

TEST_F(Interrupted_run_test, EndsByItsSignalLeavingTheEarlierListingAndNoHiddenFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = Start_writing(false);
    ASSERT_GT(child, 0);
    EXPECT_EQ(Names_in(folder_.Path()).size(), 2u) << "the hidden file is there";
    ::kill(child, signal);
    EXPECT_EQ(Wait(child), signal);
    EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"catalogue.txt"});
    EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"), "earlier\r\n");
  }
}

TEST_F(Interrupted_run_test, AHangupIgnoredFromTheStartStaysIgnored) {
  const pid_t child = Start_writing(true);
  ASSERT_GT(child, 0);
  ::kill(child, SIGHUP);
  ::kill(child, SIGTERM);
  EXPECT_EQ(Wait(child), SIGTERM) << "the hangup did not end the run";
  EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"catalogue.txt"});
}

}  // namespace
}  // namespace sorvane
