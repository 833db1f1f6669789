#pragma once

#include <QFont>
#include <QWidget>

namespace sorvane {

// The font of Sorvane's windows, asked for by name as "MS Sans Serif" 8 points, the font their
// layout was measured with. Linux has no such font; the layout is measured with Liberation Sans,
// which has Arial's metrics, the nearest to the original's, and which is built into the
// program: with DejaVu Sans, a fifth wider, captions were cut and ran under their neighbours.
QFont Window_font();

// A caption keeps its place but never gets cut: where the font needs more room than the given
// width, the control grows to the right, as a self-sizing label does.
inline void Widen_to_caption(QWidget* control) {
  const int needed = control->sizeHint().width();
  if (needed > control->width()) control->resize(needed, control->height());
}

}  // namespace sorvane
