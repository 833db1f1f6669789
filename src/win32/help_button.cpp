#include "win32/help_button.h"

#include <commctrl.h>

#include "win32/dpi_scaling.h"

namespace sorvane {

namespace {

constexpr int Picture_width = 23;
constexpr int Picture_height = 22;

// Gives the focus back to the control that had it once the click is over; the button needs it
// while the mouse is down to be pressed at all.
LRESULT CALLBACK Focus_returning_button(HWND button, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR focus_before) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HWND focus = ::GetFocus();
      ::SetWindowSubclass(button, Focus_returning_button, 0,
                          reinterpret_cast<DWORD_PTR>(focus != button ? focus : nullptr));
      break;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = ::DefSubclassProc(button, message, w, l);
      const auto previous = reinterpret_cast<HWND>(focus_before);
      if (previous != nullptr && ::IsWindow(previous) && ::GetFocus() == button)
        ::SetFocus(previous);
      return result;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(button, Focus_returning_button, 0);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(button, message, w, l);
}

}  // namespace

Icon_handle Help_button_picture(HINSTANCE instance, int dpi) {
  return Icon_handle(static_cast<HICON>(
      ::LoadImageW(instance, L"HELP_BUTTON", IMAGE_ICON, Scaled_to_dpi(Picture_width, dpi),
                   Scaled_to_dpi(Picture_height, dpi), LR_DEFAULTCOLOR)));
}

void Keep_focus_off(HWND button) {
  ::SetWindowSubclass(button, Focus_returning_button, 0, 0);
}

}  // namespace sorvane
