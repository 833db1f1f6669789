#pragma once

#include <windows.h>

#include <exception>
#include <string_view>

#include "ui/main_window_controls.h"
#include "win32/window_handles.h"

namespace sorvane {

// What Sorvane's windows on Windows share: their classes, the object behind each window, the
// window font and the widths of texts in it, and the places of frames on the screen at each
// monitor's density.

// Registers a window class once per process; a second registration of the same name is kept.
// The class draws the button face behind its windows, with the arrow cursor; `icon_resource`
// names the icon of a main window (nullptr for none).
void Register_window_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                           const wchar_t* icon_resource = nullptr);

// The object behind a window, given at its creation (CreateWindowExW's last argument) and kept
// in the window's user data, so that the window procedure finds its object again. Nothing
// before WM_NCCREATE, and after Forget_owner.
template <typename Owner>
Owner* Owner_of(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return owner;
  }
  return reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}
inline void Forget_owner(HWND window) {
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

// The windows' font: "MS Sans Serif" of 8 points at `dpi`, a proportional sans serif, asked for
// by name so that the system gives its nearest font where it has no such one.
// `pixel_height_at_96_dpi` asks for a size in pixels instead (the mask box's larger characters).
Font_handle Create_window_font(int dpi, int pixel_height_at_96_dpi = 0);

// The width in pixels that `text` takes in `font`, drawn in `window`, trailing spaces included.
int Text_width(HWND window, HFONT font, std::wstring_view text);

// The density of the monitor that shows `window`, in dots per inch: the system's answer for the
// window where it has one (per-monitor awareness), else the screen's.
int Window_dpi(HWND window);

// The outer rectangle of a window whose client area is `client` (screen pixels), with the
// frame and title bar of its style at `dpi`.
Control_rectangle Frame_of_client(HWND window, const Control_rectangle& client, int dpi);

// The area of the monitor nearest to `frame` that windows may take: the screen less its panels.
Control_rectangle Work_area_near(const Control_rectangle& frame);

// Moves the top-level `window` just enough that its whole frame lies within the work area of the
// monitor it is on (Placed_within), never resizing it. Sorvane's windows have fixed places made
// for a large screen, which on a laptop's would hide their lower edge. A minimized or maximized
// window is left to the system.
void Keep_window_on_screen(HWND window);

// Gives `window` the client area `client` (in the monitor's pixels, at `dpi`), its frame then
// whole on the screen.
void Place_client_area(HWND window, const Control_rectangle& client, int dpi);

// WM_DPICHANGED, sent when a window moves to a monitor of another density: the window takes the
// place and size that the system suggests in the message.
void Take_suggested_place(HWND window, LPARAM dpi_changed);
inline int Dpi_of_message(WPARAM dpi_changed) {
  return HIWORD(dpi_changed);
}

// Sorvane's error box with the failure's message, titled with the application's title.
void Show_error_box(HWND window, const std::exception& failure);

// Calls `handle` at a window procedure's boundary: a failure there is shown in the error box
// instead of crossing the system's code, and the message counts as handled.
template <typename Handler>
LRESULT Guarded(HWND window, Handler handle) {
  try {
    return handle();
  } catch (const std::exception& failure) {
    Show_error_box(window, failure);
    return 0;
  }
}

// Makes a button that takes no focus: a click presses it, and the focus stays where it was.
void Keep_focus_off(HWND button);

// The application's title, as the error boxes show it: Application_title_of this executable.
std::string Application_title();

}  // namespace sorvane
