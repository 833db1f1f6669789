#pragma once

#include <windows.h>

#include <string_view>

#include "win32/window_handles.h"

namespace sorvane {

// The windows' font: "MS Sans Serif" of 8 points, asked for by name so that the system gives its
// nearest font where it has no such one. `pixel_height_at_96_dpi` asks for a size in pixels
// instead (the mask box's larger characters). Sizes follow the monitor's density.
Font_handle Create_window_font(int dpi, int pixel_height_at_96_dpi = 0);

// The width in pixels that `text` takes in `font`, drawn in `window`.
int Text_width(HWND window, HFONT font, std::wstring_view text);

}  // namespace sorvane
