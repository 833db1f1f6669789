#pragma once

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "gui_main/modal_guard.h"

namespace sorvane::testing {

// Acts on the next modal window of type `Window` once the code under test has shown it: the
// test schedules this, then presses the button that opens the window, as a user would. The
// window tests' modal guard hands the window over; when no such window comes by the end of the
// test, the test fails, and any other modal window fails it at once and is closed.
template <typename Window>
void When_modal_shown(std::function<void(Window*)> action) {
  Modal_guard* guard = Modal_guard::Installed();
  if (guard == nullptr) {
    // Without the guard the window would wait for a person: the program's main must install it.
    std::fputs("When_modal_shown: this test program installs no Modal_guard\n", stderr);
    std::abort();
  }
  guard->Expect(
      {Window::staticMetaObject.className(),
       [](QWidget* window) { return qobject_cast<Window*>(window) != nullptr; },
       [action = std::move(action)](QWidget* window) { action(qobject_cast<Window*>(window)); }});
}

}  // namespace sorvane::testing
