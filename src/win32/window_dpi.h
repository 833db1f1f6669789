#pragma once

#include <windows.h>

#include "ui/main_window_controls.h"

namespace sorvane {

// The density of the monitor that shows `window`, in dots per inch: the system's answer for the
// window where it has one (per-monitor awareness), else the screen's.
int Window_dpi(HWND window);

// The outer rectangle of a window whose client area is `client` (screen pixels), with the
// frame and title bar of `style` at `dpi`.
Control_rectangle Frame_of_client(const Control_rectangle& client, DWORD style,
                                  DWORD extended_style, int dpi);

// The area of the monitor nearest to `frame` that windows may take: the screen less its panels.
Control_rectangle Work_area_near(const Control_rectangle& frame);

}  // namespace sorvane
