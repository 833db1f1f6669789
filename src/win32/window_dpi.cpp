/*
 * Measures a window's density and works out rectangles for its frame and for the usable part of
 * the screen. Newer user32 functions are looked up by name at run time, so that the program still
 * starts on a system without them; older calls stand in when the lookup or the call itself fails.
 * Each pointer is kept in a function-local static, so its lookup happens once.
 */
#include "win32/window_dpi.h"

namespace sorvane {

namespace {

// A function of user32 that older systems lack, or nothing.
template <typename Function>
Function User32_function(const char* name) {
  const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int Window_dpi(HWND window) {
  using Get_dpi_for_window = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = User32_function<Get_dpi_for_window>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr) {
    // Zero is the function's answer for an invalid window, so that case falls through to the
    // device context below.
    if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return static_cast<int>(dpi);
  }
  HDC context = ::GetDC(window);
  const int dpi = ::GetDeviceCaps(context, LOGPIXELSY);
  ::ReleaseDC(window, context);
  return dpi > 0 ? dpi : 96;
}

Control_rectangle Frame_of_client(const Control_rectangle& client, DWORD style,
                                  DWORD extended_style, int dpi) {
  using Adjust_for_dpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = User32_function<Adjust_for_dpi>("AdjustWindowRectExForDpi");
  // RECT holds edges, so sizes are added here and subtracted again on return: left 100 and width
  // 300 make right 400.
  RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
  if (adjust_for_dpi == nullptr ||
      !adjust_for_dpi(&frame, style, FALSE, extended_style, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&frame, style, FALSE, extended_style);
  }
  return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

Control_rectangle Work_area_near(const Control_rectangle& frame) {
  const RECT rectangle{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT area{};
  if (::GetMonitorInfoW(::MonitorFromRect(&rectangle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    area = monitor.rcWork;
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace sorvane
