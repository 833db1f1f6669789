#include "qt/screen_placement.h"

#include <QScreen>
#include <QWidget>

#include "ui/screen_placement.h"

namespace sorvane {

QPoint Placed_within(const QRect& frame, const QRect& available) {
  const auto rectangle = [](const QRect& r) {
    return Control_rectangle{r.x(), r.y(), r.width(), r.height()};
  };
  const Screen_point place = Placed_within(rectangle(frame), rectangle(available));
  return {place.x, place.y};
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
