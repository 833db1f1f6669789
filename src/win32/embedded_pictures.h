#pragma once

#include <windows.h>

#include "win32/window_handles.h"

namespace sorvane {

// Sorvane's pictures built into the program as resources (main_window.rc, help_picture.rc).

// The help button's 23 x 22 picture, at the monitor's density.
Icon_handle Help_button_picture(HINSTANCE instance, int dpi);

// The help window's 32 x 32 picture, drawn pixel for pixel. A program built without it throws
// Listing_error at once, as one with a damaged picture would.
Bitmap_handle Help_window_picture(HINSTANCE instance);

}  // namespace sorvane
