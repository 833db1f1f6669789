#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace sorvane {

// Placed_within (src/ui) in Qt's rectangles.
QPoint Placed_within(const QRect& frame, const QRect& available);

// Moves a window by that rule on the screen it is shown on.
void Keep_on_screen(QWidget& window);

}  // namespace sorvane
