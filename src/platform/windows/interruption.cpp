#include "platform/interruption.h"

#include <windows.h>

#include "platform/windows/interrupted_run_cleanup.h"

namespace sorvane {

namespace {

// Runs on a thread of its own, made by the system for the event, while the run goes on: the
// hidden file is deleted, then the process ends at once with the status that the system's own
// handler gives it (STATUS_CONTROL_C_EXIT), so that cmd and scripts read it as before. The run
// cannot go on to make another file meanwhile: the cleanup keeps the files' lock. A user's
// log-off and the system's shutdown are left to the system's own handler: a console program run
// for another user also hears of them.
BOOL WINAPI End_cleanly(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      Remove_registered_files();
      ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// A process started with Ctrl+C ignored (start /b, a parent's SetConsoleCtrlHandler(NULL, TRUE))
// is not called for it: the system keeps that choice.
void Clean_up_when_interrupted() {
  ::SetConsoleCtrlHandler(&End_cleanly, TRUE);
}

}  // namespace sorvane
