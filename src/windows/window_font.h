#pragma once

#include <QFont>

namespace sorvane {

// The font of Sorvane's windows, asked for by name; the system gives its nearest font.
inline QFont Window_font() {
  return QFont(QStringLiteral("MS Sans Serif"), 8);
}

}  // namespace sorvane
