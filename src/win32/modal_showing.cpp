#include "win32/modal_showing.h"

#include "win32/window_support.h"

namespace sorvane {

void Modal_showing::Run(HWND window) {
  if (running_) return;
  running_ = true;
  ending_ = false;
  const HWND owner = ::GetWindow(window, GW_OWNER);
  // EnableWindow answers whether the window was disabled before: an owner that was disabled by
  // someone else stays so.
  const bool owner_was_enabled = owner != nullptr && !::EnableWindow(owner, FALSE);
  // Placed anew at each showing: the user may have moved it partly off the screen, or the
  // screen may have changed since.
  Keep_window_on_screen(window);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
  MSG message{};
  while (!ending_ && ::IsWindow(window)) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program is ending: the quit is left for the main loop to see.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == window || ::IsChild(window, message.hwnd))) {
      ::SendMessageW(window, WM_CLOSE, 0, 0);
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // The owner is enabled before the window goes, so that the system gives it the activation
  // rather than to another program's window.
  if (owner_was_enabled) ::EnableWindow(owner, TRUE);
  if (::IsWindow(window)) ::ShowWindow(window, SW_HIDE);
  // Activated, the owner gives the focus back to its own control.
  if (owner != nullptr) ::SetActiveWindow(owner);
  running_ = false;
}

void Modal_showing::End(HWND window) {
  if (!running_) {
    ::ShowWindow(window, SW_HIDE);
    return;
  }
  ending_ = true;
  // Wakes the loop should it be waiting for a message.
  ::PostMessageW(window, WM_NULL, 0, 0);
}

}  // namespace sorvane
