// The window program's signals: a run killed while it writes a listing leaves the earlier
// listing and no hidden file beside it, where the file system has no unnamed files.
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
#include "qt/startup.h"
#include "support/posix/faulty_system_calls.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// A child prepared as the window program is, writing a listing over an earlier one until it is
// killed; it tells the test once its hidden file is there. -1 when it could not start.
pid_t Start_window_program_writing(const std::string& path) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      Prepare_signals();
      struct sigaction pipe_action {};
      if (::sigaction(SIGPIPE, nullptr, &pipe_action) != 0 || pipe_action.sa_handler != SIG_IGN)
        ::_exit(2);
      Faulty_system_calls no_unnamed_files({Call::Open_at, EOPNOTSUPP, 0, "."});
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
  ::waitpid(child, nullptr, 0);
  return -1;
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
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ(Names_in(folder.Path()), std::vector<std::string>{"catalogue.txt"});
    EXPECT_EQ(Read_file(folder.Path() / "catalogue.txt"), "earlier\r\n");
  }
}

}  // namespace
}  // namespace sorvane::testing
