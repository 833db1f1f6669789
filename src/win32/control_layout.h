#pragma once

#include "ui/main_window_controls.h"

namespace sorvane {

// Where a control of the main window's table goes on a monitor of `dpi`: its table place scaled,
// and, for a label, radio button or check box, widened to the right where its caption needs
// more room than the table gives. `caption_width` is the caption's width in the window's font at
// that density; `box_width` the room that a radio button's or check box's own mark and its gap
// take before the caption.
Control_rectangle Control_place(const Control_row& row, int dpi, int caption_width, int box_width);

// Whether a control of this kind grows to show its caption whole.
bool Grows_to_caption(Control_kind kind);

}  // namespace sorvane
