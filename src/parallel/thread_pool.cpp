#include "parallel/thread_pool.h"

#include <algorithm>
#include <utility>

namespace sorvane {

Thread_pool::Thread_pool(unsigned most_threads) : most_threads_(std::max(1u, most_threads)) {}

Thread_pool::~Thread_pool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_arrived_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void Thread_pool::Submit(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // A task waiting for an idle thread is served by it; only beyond that is a thread started.
    if (tasks_.size() > idle_ && threads_.size() < most_threads_) {
      threads_.emplace_back([this] { Work(); });
    }
  }
  work_arrived_.notify_one();
}

void Thread_pool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    work_arrived_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    --idle_;
    if (tasks_.empty()) return;  // stopping, and nothing left to do
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

unsigned Local_reads_in_flight() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace sorvane
