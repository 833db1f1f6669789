#pragma once

#include <sys/types.h>

#include <functional>

namespace sorvane::testing {

// The user that tests take as someone else, and as a runner without the super-user's rights:
// nobody, as the unprivileged rerun of the tests in CI is.
inline constexpr uid_t Unprivileged_uid = 65534;
inline constexpr gid_t Unprivileged_gid = 65534;

// Runs `action` as nobody in a child process (the super-user only: it drops its rights there)
// and gives what it returns, 0 to 254; 255 when the child could not become nobody or did not
// end by returning. The test program may have threads: the action must not need a lock that
// one of them could hold at the fork.
int In_child_as_nobody(const std::function<int()>& action);

// Runs `action` without the super-user's rights: in a child as nobody when the tests run as
// the super-user, else right here, as the user who runs them.
int Without_privileges(const std::function<int()>& action);

}  // namespace sorvane::testing
