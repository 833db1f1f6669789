#include "platform/interruption.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/posix_listing_file.h"
#include "support/posix/faulty_system_calls.h"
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
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
    const std::string path = (folder_.Path() / "catalogue.txt").string();
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        if (started_ignoring_hangups) std::signal(SIGHUP, SIG_IGN);  // as nohup starts it
        Clean_up_when_interrupted();
        testing::Faulty_system_calls no_unnamed_files({testing::Call::Open_at, EOPNOTSUPP, 0, "."});
        auto file = Posix_listing_file::Create(path, no_unnamed_files.Calls());
        file->Write_line(std::string(2 * Posix_listing_file::Buffer_size, 'n'));
        if (::write(ready[1], "r", 1) == 1) {
          for (;;) ::pause();
        }
      } catch (...) {
      }
      ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    ssize_t got;
    while ((got = ::read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    if (got == 1) return child;
    Wait(child);
    return -1;
  }

  // The signal that ended the child, or 0 when it ended otherwise.
  static int Wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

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
