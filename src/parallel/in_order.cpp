#include "parallel/in_order.h"

#include <atomic>

namespace sorvane {

namespace {

// What the caller and its helpers share; kept alive by the helpers that start late.
struct Fork_join {
  std::mutex mutex;
  std::condition_variable all_done;
  std::size_t count = 0;
  std::size_t next = 0;
  std::size_t helpers_at_work = 0;
  const std::function<void(std::size_t)>* work = nullptr;
  std::size_t failed_index = 0;
  std::exception_ptr failure;

  // Works through the indices left; returns when none is.
  void Work_through(std::unique_lock<std::mutex>& lock) {
    while (next < count) {
      const std::size_t index = next++;
      lock.unlock();
      try {
        (*work)(index);
      } catch (...) {
        lock.lock();
        if (!failure || index < failed_index) {
          failure = std::current_exception();
          failed_index = index;
        }
        continue;
      }
      lock.lock();
    }
  }
};

}  // namespace

void For_each_index(Thread_pool& pool, std::size_t count, unsigned degree,
                    const std::function<void(std::size_t)>& work) {
  auto shared = std::make_shared<Fork_join>();
  shared->count = count;
  shared->work = &work;
  const auto helpers =
      std::min<std::size_t>(degree > 1 ? degree - 1 : 0, count > 0 ? count - 1 : 0);
  for (std::size_t i = 0; i < helpers; ++i) {
    pool.Submit([shared] {
      std::unique_lock lock(shared->mutex);
      // A helper that starts once every index is taken has nothing to do and touches nothing of
      // the caller's.
      if (shared->next >= shared->count) return;
      ++shared->helpers_at_work;
      shared->Work_through(lock);
      if (--shared->helpers_at_work == 0) shared->all_done.notify_all();
    });
  }
  std::unique_lock lock(shared->mutex);
  shared->Work_through(lock);
  shared->all_done.wait(lock, [&] { return shared->helpers_at_work == 0; });
  if (shared->failure) std::rethrow_exception(shared->failure);
}

}  // namespace sorvane
