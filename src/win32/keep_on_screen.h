#pragma once

#include <windows.h>

namespace sorvane {

// Moves the top-level `window` just enough that its whole frame lies within the work area of the
// monitor it is on (the monitor less its task bar and panels), never resizing it; a window larger
// than that area gets its top-left corner there, so that its title bar stays within reach.
// Sorvane's windows have fixed places made for a large screen, which on a laptop's would hide their
// lower edge. A minimized or maximized window is left to the system.
void Keep_window_on_screen(HWND window);

}  // namespace sorvane
