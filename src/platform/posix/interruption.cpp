#include "platform/interruption.h"

#include <cerrno>
#include <csignal>

#include "platform/posix/interrupted_run_cleanup.h"

namespace sorvane {

namespace {

constexpr int Ending_signals[] = {SIGHUP, SIGINT, SIGTERM};

// As GNU tools do: clean up, then end by the same signal at its default action, so that the
// parent sees the process killed by it. The signal is blocked while the handler runs: raised
// here, it is delivered as the handler returns.
void End_cleanly(int signal) {
  const int saved_errno = errno;
  Remove_registered_files();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(signal, &default_action, nullptr);
  ::raise(signal);
  errno = saved_errno;
}

}  // namespace

void Clean_up_when_interrupted() {
  struct sigaction action {};
  action.sa_handler = &End_cleanly;
  sigemptyset(&action.sa_mask);
  // One cleanup at a time: a second signal waits for the first to end the process.
  for (const int signal : Ending_signals) sigaddset(&action.sa_mask, signal);
  for (const int signal : Ending_signals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace sorvane
