/*
 * Runs work on a second thread while this one processes events, then joins it and passes on any
 * exception.
 */
#include "windows/keep_alive_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <thread>

namespace sorvane {

void Run_keeping_windows_alive(const std::function<void()>& work) {
  std::exception_ptr failure;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // The flag must be set before the wake-up is posted; otherwise the loop could use up that
    // event, still see false, and wait again without end.
    done = true;
    // Wakes the loop below, which may be waiting for an event.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  while (!done) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace sorvane
