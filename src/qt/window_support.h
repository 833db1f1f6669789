#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string_view>

#include "ui/main_window_controls.h"

namespace sorvane {

// What Sorvane's Qt windows share: the tables' texts and places put on widgets, the window
// font, and the placement of a window on its screen.

// The windows' tables hold UTF-8 texts and rectangles.
inline QString Qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline void Set_place(QWidget& widget, const Control_rectangle& place) {
  widget.setGeometry(place.left, place.top, place.width, place.height);
}

// The font of Sorvane's windows, asked for by name as "MS Sans Serif" 8 points, the font their
// layout was measured with. Linux has no such font; the layout is measured with Liberation Sans,
// which has Arial's metrics, the nearest to the original's, and which is built into the
// program: with DejaVu Sans, a fifth wider, captions would be cut and run under their
// neighbours.
QFont Window_font();

// Placed_within (src/ui) in Qt's rectangles.
QPoint Placed_within(const QRect& frame, const QRect& available);

// Moves a window by that rule on the screen it is shown on.
void Keep_on_screen(QWidget& window);

}  // namespace sorvane
