#include "qt/keep_alive_run.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <thread>

#include "qt/busy_window.h"

namespace sorvane {

Run_end Run_keeping_windows_alive(QWidget& window, Stop_request& stop,
                                  const std::function<void()>& work) {
  Run_end end;
  const Busy_window busy(window, stop);
  std::atomic<bool> done = false;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      end.failure = std::current_exception();
    }
    done = true;
    // Wakes the loop below, which may be waiting for an event.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  // Every event is handled as it comes: the busy window holds back the window's input itself,
  // so that Escape and the close box reach it now rather than after the run.
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  worker.join();
  // The run's last lines and progress may still wait in the queue: they are delivered before
  // what comes after the run (the listing window, the error box) and before their host can go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  end.close_asked = busy.Close_asked();
  return end;
}

}  // namespace sorvane
