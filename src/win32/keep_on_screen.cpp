/*
 * Moves a window only when the place Placed_within gives its frame differs from the present one,
 * so a window already well placed gets no needless move.
 */
#include "win32/keep_on_screen.h"

#include "ui/screen_placement.h"

namespace sorvane {

namespace {

Control_rectangle Rectangle_of(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

void Keep_window_on_screen(HWND window) {
  if (IsIconic(window) || IsZoomed(window)) return;
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  // Both rectangles are in screen coordinates, which are negative on a monitor left of the primary
  // one.
  const Screen_point place = Placed_within(Rectangle_of(frame), Rectangle_of(monitor.rcWork));
  if (place.x == frame.left && place.y == frame.top) return;
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace sorvane
