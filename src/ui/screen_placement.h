#pragma once

#include "ui/main_window_controls.h"

namespace sorvane {

struct Screen_point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Screen_point&, const Screen_point&) = default;
};

// Where a window's frame goes so that the whole window lies in a screen's available area (the
// screen less its panels): where it is when it fits, otherwise moved just enough, never
// resized. A window larger than the area gets its top-left corner there first, so that its
// title bar and its first controls stay within reach. Sorvane's windows have fixed places made
// for a large screen; the main window is 706 pixels high, and a laptop's 768 less its panel
// would hide its lower controls.
Screen_point Placed_within(const Control_rectangle& frame, const Control_rectangle& available);

}  // namespace sorvane
