#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace sorvane {

// Where a window's frame goes so that the whole window lies in a screen's available area (the
// screen less its panels): where it is when it fits, otherwise moved just enough, never
// resized. A window larger than the area gets its top-left corner there first, so that its
// title bar and its first controls stay within reach.
QPoint Placed_within(const QRect& frame, const QRect& available);

// Moves a window by that rule on the screen it is shown on. Sorvane's windows have fixed places
// made for a large screen; the main window is 706 pixels high, and a laptop's 768 less its
// panel would hide its lower controls.
void Keep_on_screen(QWidget& window);

}  // namespace sorvane
