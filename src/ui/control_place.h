#pragma once

#include "ui/main_window_controls.h"

namespace sorvane {

// Whether a control of this kind keeps its place but grows to the right to show its whole
// caption: labels, radio buttons and check boxes, as self-sizing captions do.
bool Grows_to_caption(Control_kind kind);

// Where a control of the main window's table goes on a monitor of `dpi`: its place scaled, and
// widened to the right when it grows to its caption and the caption needs more room than the
// table gives. `caption_width` is the room the caption takes in the window's font at that
// density; `mark_width` the room before it that a radio button's or check box's own mark and
// its gap take, where the toolkit leaves that out of the caption's width.
Control_rectangle Control_place(const Control_row& row, int dpi, int caption_width, int mark_width);

}  // namespace sorvane
