/*
 * Runs a test's action without the super-user's rights, in a forked child whose exit status
 * carries the result back.
 */
#include "support/posix/unprivileged_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace sorvane::testing {

int In_child_as_nobody(const std::function<int()>& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups go first and the user last: once the user has changed, the process no longer has
    // the right to change its groups.
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(Unprivileged_gid, Unprivileged_gid, Unprivileged_gid) != 0 ||
        ::setresuid(Unprivileged_uid, Unprivileged_uid, Unprivileged_uid) != 0) {
      ::_exit(255);
    }
    int result = 255;
    try {
      result = action();
    } catch (...) {
    }
    ::_exit(result >= 0 && result < 255 ? result : 255);
  }
  if (child < 0) return 255;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

int Without_privileges(const std::function<int()>& action) {
  return ::geteuid() == 0 ? In_child_as_nobody(action) : action();
}

}  // namespace sorvane::testing
