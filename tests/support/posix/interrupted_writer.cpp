/*
 * Forks a child that stops in the middle of writing a listing, and uses a pipe to tell the parent
 * when that point is reached.
 */
#include "support/posix/interrupted_writer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_listing_file.h"
#include "support/posix/faulty_system_calls.h"

namespace sorvane::testing {

pid_t Start_interrupted_writer(const std::string& path, const std::function<void()>& prepare) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      prepare();
      Faulty_system_calls no_unnamed_files({Call::Open_at, EOPNOTSUPP, 0, "."});
      auto file = Posix_listing_file::Create(path, no_unnamed_files.Calls());
      file->Write_line(std::string(2 * Posix_listing_file::Buffer_size, 'n'));
      if (::write(ready[1], "r", 1) == 1) {
        // The child never leaves this scope, so `file` is not destroyed and its temporary file
        // stays.
        for (;;) ::pause();
      }
    } catch (...) {
    }
    ::_exit(1);
  }
  ::close(ready[1]);
  char byte = 0;
  ssize_t got;
  // One byte means ready. A child that ends early closes the last write end, so the read gives 0.
  while ((got = ::read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  if (got == 1) return child;
  Signal_that_ended(child);
  return -1;
}

int Signal_that_ended(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace sorvane::testing
