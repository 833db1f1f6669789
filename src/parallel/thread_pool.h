#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvane {

// A few threads that run tasks handed to them, started only when work first needs them and
// joined with the pool. The reads of a network share wait on round trips, not on the processor:
// a pool lets dozens of them wait at once, and a local disk keeps about one thread per core.
class Thread_pool {
 public:
  explicit Thread_pool(unsigned most_threads);
  ~Thread_pool();
  Thread_pool(const Thread_pool&) = delete;
  Thread_pool& operator=(const Thread_pool&) = delete;

  // Runs the task on one of the pool's threads, starting one more when none is idle and the
  // pool has fewer than its most. A task must never wait for another task of the pool: the
  // helpers below let their caller do every piece of work itself when no thread is free.
  void Submit(std::function<void()> task);

  unsigned Most_threads() const { return most_threads_; }

 private:
  void Work();

  const unsigned most_threads_;
  std::mutex mutex_;
  std::condition_variable work_arrived_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  unsigned idle_ = 0;
  bool stopping_ = false;
};

// The reads that can usefully be in flight at once on this machine's local disks: one for each
// core, as they wait on the processor rather than the disk once the folder is in the cache.
unsigned Local_reads_in_flight();

}  // namespace sorvane
