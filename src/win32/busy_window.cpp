#include "win32/busy_window.h"

#include <atomic>
#include <exception>
#include <optional>

namespace sorvane {

namespace {

bool Is_input(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_DROPFILES;
}

}  // namespace

void Busy_window::Close_asked() {
  close_asked_ = true;
  stop_.Request();
}

bool Busy_window::Holds_back(const MSG& message) {
  if (!Is_input(message.message)) return false;
  if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) stop_.Request();
  // Alt+F4 is the close box's key: it asks the run to stop like the box.
  return !(message.message == WM_SYSKEYDOWN && message.wParam == VK_F4);
}

Run_end Busy_window::Run(Run_thread& thread, const std::function<void()>& work) {
  Run_end end;
  const HCURSOR previous_cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  std::atomic<bool> done = false;
  thread.Start(
      [&] {
        try {
          work();
        } catch (...) {
          end.failure = std::current_exception();
        }
      },
      // Once `done` is set, this Run may return at any moment: the window's handle is a copy.
      [&done, window = window_] {
        done = true;
        ::PostMessageW(window, Run_ended, 0, 0);
      });
  std::optional<WPARAM> quit_code;
  MSG message{};
  while (!done) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program is asked to end: the run stops first, and the request is kept for the
      // program's own loop.
      quit_code = message.wParam;
      stop_.Request();
      continue;
    }
    if (Holds_back(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (quit_code) ::PostQuitMessage(static_cast<int>(*quit_code));
  ::SetCursor(previous_cursor);
  end.close_asked = close_asked_;
  return end;
}

}  // namespace sorvane
