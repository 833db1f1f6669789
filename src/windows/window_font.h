#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace sorvane {

// The font of Sorvane's windows, asked for by name. Linux has no "MS Sans Serif": left to
// fontconfig it becomes DejaVu Sans, a fifth wider, and the captions were cut short at their
// given widths. Liberation Sans has Arial's metrics, the nearest to the original's, so the
// name is mapped onto it first.
inline QFont Window_font() {
  static const bool substitutes_installed = [] {
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    return true;
  }();
  (void)substitutes_installed;
  return QFont(QStringLiteral("MS Sans Serif"), 8);
}

// A caption keeps its place but never gets cut: where the font needs more room than the given
// width, the control grows to the right, as a self-sizing label does.
inline void Widen_to_caption(QWidget* control) {
  const int needed = control->sizeHint().width();
  if (needed > control->width()) control->resize(needed, control->height());
}

}  // namespace sorvane
