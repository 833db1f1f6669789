#pragma once

#include <windows.h>

namespace sorvane {

// A window shown modally: its owner disabled while it is shown, the caller waiting in a message
// loop of its own until the user closes it (close box or Escape), then the owner enabled again
// and active. At each showing it is moved, if need be, to lie whole on its monitor's screen.
// The window is hidden, not destroyed, so that it can be shown again.
class Modal_showing {
 public:
  // Returns when End has been called, or at once when the window is showing already.
  void Run(HWND window);
  // For the window's WM_CLOSE: ends the loop, or hides the window when it is not modal.
  void End(HWND window);
  bool Is_running() const { return running_; }

 private:
  bool running_ = false;
  bool ending_ = false;
};

}  // namespace sorvane
