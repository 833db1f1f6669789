#pragma once

#include <algorithm>
#include <string_view>

#include "ui/dpi_scaling.h"
#include "ui/main_window_controls.h"

namespace sorvane {

// The listing window as data: its frame and the text area that fills it, keeping the same
// margins on every side whatever size the user gives the window.
struct Listing_window_frame {
  std::string_view name = "listing_window";
  std::string_view title = "Liste du répertoire sélectionné";
  Control_rectangle rectangle{932, 231, 525, 550};
  Control_rectangle text_area{8, 8, 497, 497};
  // What the text area shows before the first run of the string list, as the window was drawn.
  std::string_view design_text = "Memo1";

  // The text area's place in a client area of `width` × `height` at `dpi`: the table's margins,
  // each scaled, around it. A window made smaller than its margins leaves the text area empty,
  // not turned inside out.
  Control_rectangle Text_area_in(int width, int height, int dpi = Base_dpi) const {
    const int left = Scaled_to_dpi(text_area.left, dpi);
    const int top = Scaled_to_dpi(text_area.top, dpi);
    const int right = Scaled_to_dpi(rectangle.width - (text_area.left + text_area.width), dpi);
    const int bottom = Scaled_to_dpi(rectangle.height - (text_area.top + text_area.height), dpi);
    return {left, top, std::max(0, width - left - right), std::max(0, height - top - bottom)};
  }
};
inline constexpr Listing_window_frame Listing_frame{};

}  // namespace sorvane
