#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

#include "ui/main_window_controls.h"

namespace sorvane {

// The windows' tables hold UTF-8 texts and rectangles; these put them on Qt's widgets.
inline QString Qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline void Set_place(QWidget& widget, const Control_rectangle& place) {
  widget.setGeometry(place.left, place.top, place.width, place.height);
}

}  // namespace sorvane
