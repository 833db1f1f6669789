#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace sorvane::testing {

// Acts on the next modal window of type `Window` once the code under test has shown it: the
// test schedules this, then presses the button that opens the window, as a user would. When
// no such window comes, the test fails and any other modal window is closed, so nothing hangs.
template <typename Window>
void When_modal_shown(std::function<void(Window*)> action, int attempts = 500) {
  QTimer::singleShot(10, [action = std::move(action), attempts]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<Window*>(modal); window != nullptr && window->isVisible()) {
      action(window);
      return;
    }
    if (attempts > 0) {
      When_modal_shown<Window>(std::move(action), attempts - 1);
      return;
    }
    ADD_FAILURE() << "the expected modal window was not shown";
    if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
  });
}

}  // namespace sorvane::testing
