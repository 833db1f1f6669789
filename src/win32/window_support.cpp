/*
 * Supports the windows with class registration, fonts, text widths, density, placement and error
 * boxes. Placement runs in one direction: a client rectangle is widened to its frame, the window
 * is moved there, and the real frame is then read back and pushed into the nearest monitor's work
 * area. Rectangles pass between the system's edges and the program's left, top, width and height.
 * The only state kept here is the looked-up user32 pointers and, for a button that returns the
 * focus, the previous focus window in its subclass data.
 */
#include "win32/window_support.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/windows/wide_text.h"
#include "ui/application_title.h"
#include "ui/dpi_scaling.h"
#include "ui/screen_placement.h"

namespace sorvane {

namespace {

// A function of user32 that older systems lack, or nothing.
template <typename Function>
Function User32_function(const char* name) {
  // GetModuleHandleW takes no reference on the library, so there is nothing to free afterwards.
  const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

Control_rectangle Rectangle_of(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Gives the focus back to the control that had it once the click is over; the button needs it
// while the mouse is down to be pressed at all.
LRESULT CALLBACK Focus_returning_button(HWND button, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR focus_before) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Setting the same procedure and id again only replaces the stored data, so this records the
      // focus before the default handling moves it to the button. If the button already has the
      // focus, null is stored and nothing is given back.
      HWND focus = ::GetFocus();
      ::SetWindowSubclass(button, Focus_returning_button, 0,
                          reinterpret_cast<DWORD_PTR>(focus != button ? focus : nullptr));
      break;
    }
    case WM_LBUTTONUP: {
      // The default handling comes first because it sends the click to the parent, whose handler
      // may move the focus or destroy windows. The focus is therefore returned only if the button
      // still has it and the earlier window still exists.
      const LRESULT result = ::DefSubclassProc(button, message, w, l);
      const auto previous = reinterpret_cast<HWND>(focus_before);
      if (previous != nullptr && ::IsWindow(previous) && ::GetFocus() == button)
        ::SetFocus(previous);
      return result;
    }
    // The subclass must be removed before the button is gone; the message still goes down the
    // chain.
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(button, Focus_returning_button, 0);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(button, message, w, l);
}

}  // namespace

void Register_window_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                           const wchar_t* icon_resource) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // A name already registered for this instance keeps its first procedure and icon, whatever is
  // passed now.
  if (::GetClassInfoExW(instance, name, &window_class)) return;
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  if (icon_resource != nullptr) {
    window_class.hIcon = ::LoadIconW(instance, icon_resource);
    window_class.hIconSm = static_cast<HICON>(
        ::LoadImageW(instance, icon_resource, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                     ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  }
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // The system takes a colour index plus one in place of a brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  ::RegisterClassExW(&window_class);
}

Font_handle Create_window_font(int dpi, int pixel_height_at_96_dpi) {
  constexpr int points = 8;
  LOGFONTW font{};
  // Negative heights measure the characters, without internal leading. A pixel height of 0 means
  // the point size: at 120 dpi, MulDiv(8, 120, 72) = 13, hence -13.
  font.lfHeight = pixel_height_at_96_dpi != 0 ? -Scaled_to_dpi(pixel_height_at_96_dpi, dpi)
                                              : -::MulDiv(points, dpi, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  ::wcscpy(font.lfFaceName, L"MS Sans Serif");
  return Font_handle(::CreateFontIndirectW(&font));
}

int Text_width(HWND window, HFONT font, std::wstring_view text) {
  const HDC context = ::GetDC(window);
  if (context == nullptr) return 0;
  // The font must be selected before measuring, and the earlier one put back before the context is
  // released.
  const HGDIOBJ previous = ::SelectObject(context, font);
  // The extent and the drawn rectangle may differ by the overhang of the last letter: the
  // wider counts, so that no caption is cut.
  SIZE extent{0, 0};
  ::GetTextExtentPoint32W(context, text.data(), static_cast<int>(text.size()), &extent);
  RECT bounds{0, 0, 0, 0};
  ::DrawTextW(context, text.data(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
  ::SelectObject(context, previous);
  ::ReleaseDC(window, context);
  return std::max<int>(extent.cx, bounds.right - bounds.left);
}

int Window_dpi(HWND window) {
  using Get_dpi_for_window = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = User32_function<Get_dpi_for_window>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr) {
    // An invalid window gets 0 here, and the device context's density is used instead.
    if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return static_cast<int>(dpi);
  }
  const HDC context = ::GetDC(window);
  const int dpi = ::GetDeviceCaps(context, LOGPIXELSY);
  ::ReleaseDC(window, context);
  return dpi > 0 ? dpi : Base_dpi;
}

Control_rectangle Frame_of_client(HWND window, const Control_rectangle& client, int dpi) {
  using Adjust_for_dpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = User32_function<Adjust_for_dpi>("AdjustWindowRectExForDpi");
  // The styles are read from the window itself, so they must be final before the frame is
  // computed. FALSE below means that no room is added for a menu bar.
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const auto extended_style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
  if (adjust_for_dpi == nullptr ||
      !adjust_for_dpi(&frame, style, FALSE, extended_style, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&frame, style, FALSE, extended_style);
  }
  return Rectangle_of(frame);
}

Control_rectangle Work_area_near(const Control_rectangle& frame) {
  const RECT rectangle{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is filled in first; the fallback is the primary
  // monitor's work area.
  monitor.cbSize = sizeof monitor;
  RECT area{};
  if (::GetMonitorInfoW(::MonitorFromRect(&rectangle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    area = monitor.rcWork;
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  return Rectangle_of(area);
}

void Keep_window_on_screen(HWND window) {
  // A minimized window's rectangle does not describe its normal place, and moving a maximized one
  // would disturb its state.
  if (::IsIconic(window) || ::IsZoomed(window)) return;
  RECT frame{};
  if (!::GetWindowRect(window, &frame)) return;
  const Control_rectangle outer = Rectangle_of(frame);
  const Screen_point place = Placed_within(outer, Work_area_near(outer));
  // No move is made when the frame already fits, which spares the window needless position
  // messages.
  if (place.x == frame.left && place.y == frame.top) return;
  ::SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Place_client_area(HWND window, const Control_rectangle& client, int dpi) {
  // The frame is first placed exactly around the client area and only then corrected, so a shift
  // keeps the requested size.
  const Control_rectangle frame = Frame_of_client(window, client, dpi);
  ::SetWindowPos(window, nullptr, frame.left, frame.top, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  Keep_window_on_screen(window);
}

void Take_suggested_place(HWND window, LPARAM dpi_changed) {
  // The rectangle belongs to the message, so it is used during the call and not kept.
  const auto* suggested = reinterpret_cast<const RECT*>(dpi_changed);
  ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Application_title() {
  // The buffer holds the longest path Windows allows, about 32,767 characters; the resize then
  // cuts it to the length actually written.
  std::wstring path(32 * 1024, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return Application_title_of(Utf8(path));
}

// The temporary wide strings live until MessageBoxW returns, so their pointers stay valid while
// the box is open.
void Show_error_box(HWND window, const std::exception& failure) {
  ::MessageBoxW(window, Wide(failure.what()).c_str(), Wide(Application_title()).c_str(),
                MB_OK | MB_ICONSTOP);
}

void Keep_focus_off(HWND button) {
  ::SetWindowSubclass(button, Focus_returning_button, 0, 0);
}

}  // namespace sorvane
