#include "qt/screen_placement.h"

#include <QScreen>
#include <QWidget>

namespace sorvane {

namespace {

// The start of a span of `length` that lies within [first, first + room), moved as little as
// possible; its start wins when it cannot fit.
int Placed_start(int start, int length, int first, int room) {
  const int end_of_room = first + room;
  if (start + length > end_of_room) start = end_of_room - length;
  if (start < first) start = first;
  return start;
}

}  // namespace

QPoint Placed_within(const QRect& frame, const QRect& available) {
  return {Placed_start(frame.x(), frame.width(), available.x(), available.width()),
          Placed_start(frame.y(), frame.height(), available.y(), available.height())};
}

void Keep_on_screen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  // The frame, title bar included, as far as the window system has told it.
  const QRect frame = window.frameGeometry();
  const QPoint place = Placed_within(frame, screen->availableGeometry());
  // A window's position is its frame's.
  if (place != frame.topLeft()) window.move(place);
}

}  // namespace sorvane
