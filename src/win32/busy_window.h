#pragma once

#include <windows.h>

#include <functional>

#include "listing/run_stop.h"
#include "ui/main_window_view.h"
#include "win32/run_thread.h"

namespace sorvane {

// A window busy with a run that works on a thread of its own. Meanwhile the window goes on
// painting and its timer ticking, the busy cursor is over it, and its clicks and keys are held
// back, so that no option changes under the run; but Escape and its close box ask the run to
// stop. The window's procedure tells it of the close box (Close_asked) and asks it for the
// cursor (while one exists, the cursor is the busy one).
class Busy_window {
 public:
  // The message that wakes the window's thread when the run has ended.
  static constexpr UINT Run_ended = WM_APP + 2;

  Busy_window(HWND window, Stop_request& stop) : window_(window), stop_(stop) {}

  // Runs `work` on `thread` and returns once it has ended, having handled the window's messages
  // meanwhile.
  Run_end Run(Run_thread& thread, const std::function<void()>& work);

  // The close box was pressed: the run stops, and the window is to close once it has.
  void Close_asked();

 private:
  // Whether the message is the user's input to the window, which waits until the run has ended
  // (Escape excepted, which stops it).
  bool Holds_back(const MSG& message);

  HWND window_;
  Stop_request& stop_;
  bool close_asked_ = false;
};

}  // namespace sorvane
