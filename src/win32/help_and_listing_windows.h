#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <type_traits>

#include "ui/main_window_controls.h"
#include "win32/window_dpi.h"
#include "win32/window_handles.h"

// What the help window and the listing window share: both are owned by the main window, placed
// and drawn from tables at 96 dpi in the window font, and shown modally. In a namespace of their
// own, apart from the names the main window's code gives its own helpers.
namespace sorvane::help_and_listing {

// The main window's own owners of handles and its density, shared.
using sorvane::Font_handle;
using sorvane::Gdi_object_deleter;
using sorvane::Window_dpi;
using sorvane::Window_handle;
using Bitmap_handle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, Gdi_object_deleter>;

// "MS Sans Serif" of 8 points at `dpi`; the system gives its nearest font where it lacks it.
Font_handle Window_font(int dpi);

// Registers a window class once per process; a second registration of the same name is kept.
void Register_window_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);

// Moves and sizes `window` so that its client area has the place and size of `client` (in the
// monitor's pixels, at `dpi`), the frame then kept on the screen (Keep_window_on_screen).
void Place_client_area(HWND window, const Control_rectangle& client, int dpi);
// Widens the window, keeping its place, so that its client area is at least `width` wide.
void Widen_client_area(HWND window, int width);

// The object behind a window, given at its creation and kept in the window's user data
// so that the window procedure finds its object again.
template <typename Owner>
Owner* Owner_of(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return owner;
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Sorvane's error box, titled "Sorvane", with the failure's message.
void Show_failure(HWND window, const std::exception& failure);

// Calls `handle` at a window procedure's boundary: a failure there is shown in the error box
// instead of crossing the system's code, and the message counts as handled.
template <typename Handler>
LRESULT Guarded(HWND window, Handler handle) {
  try {
    return handle();
  } catch (const std::exception& failure) {
    Show_failure(window, failure);
    return 0;
  }
}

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

}  // namespace sorvane::help_and_listing
