// The window program's signals: a run killed while it writes a listing leaves the earlier
// listing and no hidden file beside it, where the file system has no unnamed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "qt/startup.h"
#include "support/posix/interrupted_writer.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// A child prepared as the window program is, writing a listing over an earlier one until it is
// killed. The window program ignores SIGPIPE as well: a child that finds it otherwise fails.
pid_t Start_window_program_writing(const std::string& path) {
  return Start_interrupted_writer(path, [] {
    Prepare_signals();
    struct sigaction pipe_action {};
    if (::sigaction(SIGPIPE, nullptr, &pipe_action) != 0 || pipe_action.sa_handler != SIG_IGN) {
      ::_exit(2);
    }
  });
}

TEST(Window_program_signals, AKilledRunLeavesTheEarlierListingAndNoHiddenFile) {
  Temp_folder folder;
  folder.Write_file("catalogue.txt", "earlier\r\n");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = Start_window_program_writing((folder.Path() / "catalogue.txt").string());
    ASSERT_GT(child, 0);
    EXPECT_EQ(Names_in(folder.Path()).size(), 2u) << "the hidden file is there";
    ::kill(child, signal);
    EXPECT_EQ(Signal_that_ended(child), signal);
    EXPECT_EQ(Names_in(folder.Path()), std::vector<std::string>{"catalogue.txt"});
    EXPECT_EQ(Read_file(folder.Path() / "catalogue.txt"), "earlier\r\n");
  }
}

}  // namespace
}  // namespace sorvane::testing
