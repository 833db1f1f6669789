/*
 * Holds one window still while a run goes on. The constructor swaps the cursors and puts an event
 * filter on the whole application; eventFilter then swallows input meant for the window and its
 * controls, turning Escape and the close box into a stop request. The destructor removes the
 * filter and gives the cursors back, so the busy state lasts as long as the object.
 */
#include "qt/busy_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace sorvane {

namespace {

// The events by which the user acts on a window, as opposed to those that show it.
bool Is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

Busy_window::Busy_window(QWidget& window, Stop_request& stop) : window_(window), stop_(stop) {
  Show_busy_cursor();
  QCoreApplication::instance()->installEventFilter(this);
}

Busy_window::~Busy_window() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (auto& [control, cursor] : control_cursors_) {
    // A control deleted during the run leaves a null QPointer and is skipped.
    if (control != nullptr) control->setCursor(cursor);
  }
  if (window_had_cursor_) {
    window_.setCursor(window_cursor_);
  } else {
    window_.unsetCursor();
  }
}

void Busy_window::Show_busy_cursor() {
  // WA_SetCursor tells a cursor set on the window itself from an inherited one, which the
  // destructor has to restore with unsetCursor.
  window_had_cursor_ = window_.testAttribute(Qt::WA_SetCursor);
  window_cursor_ = window_.cursor();
  window_.setCursor(Qt::BusyCursor);
  for (QWidget* control : window_.findChildren<QWidget*>()) {
    if (!control->isWindow() && control->testAttribute(Qt::WA_SetCursor)) {
      control_cursors_.emplace_back(control, control->cursor());
      control->setCursor(Qt::BusyCursor);
    }
  }
}

bool Busy_window::eventFilter(QObject* watched, QEvent* event) {
  // Other top-level windows have a different window(), so their events pass untouched.
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) {
    return false;
  }
  if (event->type() == QEvent::Close && watched == &window_) {
    close_asked_ = true;
    stop_.Request();
    // Ignoring the event keeps the window open; close_asked_ remembers the wish.
    event->ignore();
    return true;
  }
  if (!Is_user_input(event->type())) return false;
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stop_.Request();
  }
  return true;
}

}  // namespace sorvane
