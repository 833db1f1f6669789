#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "listing/run_stop.h"

namespace sorvane {

// While it lives, `window` is busy with a run: the busy cursor is over it, and its clicks and
// keys are ignored, so that no option changes under the run; but Escape and the window's close
// box ask the run to stop through `stop`. The windows that the run opens itself (the save
// dialog, a question, the listing window) take input as usual.
class Busy_window final : public QObject {
 public:
  Busy_window(QWidget& window, Stop_request& stop);
  ~Busy_window() override;
  Busy_window(const Busy_window&) = delete;
  Busy_window& operator=(const Busy_window&) = delete;

  // Whether the close box was pressed: the window is to close once the run has stopped.
  bool Close_asked() const { return close_asked_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show_busy_cursor();

  QWidget& window_;
  Stop_request& stop_;
  bool close_asked_ = false;
  // The cursors to give back: the window's, and those of controls with a cursor of their own
  // (the mask box's I-beam), which would show through the window's.
  bool window_had_cursor_ = false;
  QCursor window_cursor_;
  std::vector<std::pair<QPointer<QWidget>, QCursor>> control_cursors_;
};

}  // namespace sorvane
