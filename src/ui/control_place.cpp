/*
 * Scales a control's table rectangle to the monitor's density, then widens it, never narrows it,
 * when its kind grows to its caption.
 */
#include "ui/control_place.h"

#include <algorithm>

#include "ui/dpi_scaling.h"

namespace sorvane {

bool Grows_to_caption(Control_kind kind) {
  return kind == Control_kind::Label || kind == Control_kind::Radio_button ||
         kind == Control_kind::Check_box;
}

Control_rectangle Control_place(const Control_row& row, int dpi, int caption_width,
                                int mark_width) {
  Control_rectangle place = Scaled_to_dpi(row.rectangle, dpi);
  if (Grows_to_caption(row.kind)) {
    // With a 90-pixel caption and a 20-pixel mark, a check box needs 110 pixels.
    const int needed = caption_width + (row.kind == Control_kind::Label ? 0 : mark_width);
    place.width = std::max(place.width, needed);
  }
  return place;
}

}  // namespace sorvane
