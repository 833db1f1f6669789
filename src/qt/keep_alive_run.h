#pragma once

#include <exception>
#include <functional>

#include "listing/run_stop.h"
#include "ui/main_window_view.h"

class QWidget;

namespace sorvane {

// Runs `work` on a thread of its own and returns once it has ended. Meanwhile the windows'
// thread goes on painting and answering the desktop, so that a long run over a slow share is
// never marked as not responding, and `window` is busy (Busy_window): the busy cursor over it,
// its clicks and keys ignored so that no option can change under the run, and Escape and its
// close box requesting `stop`. What the run posted to the windows' thread has been delivered
// when it returns.
Run_end Run_keeping_windows_alive(QWidget& window, Stop_request& stop,
                                  const std::function<void()>& work);

}  // namespace sorvane
