#pragma once

#include <string_view>

#include "ui/main_window_controls.h"

namespace sorvane {

// The listing window as data: its frame and the text area that fills it, keeping the same
// margins on every side whatever size the user gives the window.
struct Listing_window_frame {
  std::string_view name = "listing_window";
  std::string_view title = "Liste du répertoire sélectionné";
  Control_rectangle rectangle{932, 231, 525, 550};
  Control_rectangle text_area{8, 8, 497, 497};

  // The text area's place in a client area of `width` × `height`.
  constexpr Control_rectangle Text_area_in(int width, int height) const {
    const int right_margin = rectangle.width - (text_area.left + text_area.width);
    const int bottom_margin = rectangle.height - (text_area.top + text_area.height);
    return {text_area.left, text_area.top, width - text_area.left - right_margin,
            height - text_area.top - bottom_margin};
  }
};
inline constexpr Listing_window_frame Listing_frame{};

}  // namespace sorvane
