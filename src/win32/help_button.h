#pragma once

#include <windows.h>

#include "win32/window_handles.h"

namespace sorvane {

// The help button's picture from the program's resources, at the monitor's density.
Icon_handle Help_button_picture(HINSTANCE instance, int dpi);

// Makes a button that takes no focus: a click presses it, and the focus stays where it was.
void Keep_focus_off(HWND button);

}  // namespace sorvane
