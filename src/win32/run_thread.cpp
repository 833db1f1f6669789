/*
 * Runs work handed over under a mutex on one lasting thread, with the mutex released meanwhile.
 */
#include "win32/run_thread.h"

#include <utility>

namespace sorvane {

// The thread is the last member, so what Serve uses exists before it starts.
Run_thread::Run_thread() : thread_([this] { Serve(); }) {}

Run_thread::~Run_thread() {
  {
    const std::lock_guard lock(mutex_);
    leaving_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Run_thread::Start(std::function<void()> work, std::function<void()> ended) {
  {
    const std::lock_guard lock(mutex_);
    work_ = std::move(work);
    ended_ = std::move(ended);
  }
  wake_.notify_one();
}

void Run_thread::Serve() {
  for (;;) {
    std::function<void()> work;
    std::function<void()> ended;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return leaving_ || work_ != nullptr; });
      // Work still waiting when the destructor asks to leave is run first.
      if (work_ == nullptr) return;
      work = std::exchange(work_, nullptr);
      ended = std::exchange(ended_, nullptr);
    }
    work();
    ended();
  }
}

}  // namespace sorvane
