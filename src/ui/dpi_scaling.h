#pragma once

#include "ui/main_window_controls.h"

namespace sorvane {

// The density the tables' pixels are given at; Qt, which scales by itself, lays out at it.
inline constexpr int Base_dpi = 96;

// The windows' places and sizes are given in pixels at 96 dots per inch, the system's base
// density; on a denser monitor each is multiplied by dpi / 96, rounded to the nearest pixel as
// the system's own MulDiv does, so that controls keep their proportions and never overlap.
int Scaled_to_dpi(int pixels_at_96_dpi, int dpi);
Control_rectangle Scaled_to_dpi(const Control_rectangle& at_96_dpi, int dpi);

}  // namespace sorvane
