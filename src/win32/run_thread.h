#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sorvane {

// The thread that the main window's runs work on, one after the other, for the window's life.
// The track readers keep their blocks per thread: a thread made for each run would hand them
// back at each run's end, and mingw-w64's runtime ends such a thread's own objects unreliably.
class Run_thread {
 public:
  Run_thread();
  ~Run_thread();
  Run_thread(const Run_thread&) = delete;
  Run_thread& operator=(const Run_thread&) = delete;

  // Starts `work` on the thread and returns at once; `ended` is called on the thread when it
  // has ended. One work at a time: the window waits for `ended` before the next.
  void Start(std::function<void()> work, std::function<void()> ended);

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> work_;
  std::function<void()> ended_;
  bool leaving_ = false;
  std::thread thread_;
};

}  // namespace sorvane
