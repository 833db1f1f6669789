#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "parallel/thread_pool.h"

namespace sorvane {

// Calls work(i) for every i in [0, count), up to `degree` calls at once: the caller's thread
// and up to degree - 1 of the pool's. Returns once every call has returned. When calls throw,
// the exception of the lowest index is rethrown, whatever order the calls ended in, so that a
// run reports what a run one entry after the other would have reported.
void For_each_index(Thread_pool& pool, std::size_t count, unsigned degree,
                    const std::function<void(std::size_t)>& work);

// What the items made ahead of their use may weigh together (the entries they hold, say), so
// that a few heavy items are not made as far ahead as many light ones. The weight of the items
// made and not yet used up, the one in use included, stays within twice the heaviest item made
// so far, or within `least` where that is more. An item's weight is known only once it is made:
// until then each item in the making counts as much as the heaviest made so far, and the first
// one is made alone.
template <typename Item>
struct Weight_limit {
  std::function<std::size_t(const Item&)> weight;  // none: only the count of items holds
  std::size_t least = 0;
};

// Makes items 0 to count - 1 with `make`, up to `degree` at once on the pool and at most `ahead`
// beyond the one being used (and within `limit`'s weight), and hands each to `use` on the
// caller's thread, strictly in order. An item that `make` failed to make rethrows its
// exception when its turn comes; an exception from `use` stops the making. The caller makes an
// item itself when no thread of the pool has taken it up yet, so the pipeline moves on however
// busy the pool is, and however heavy the items.
template <typename Item>
void Make_in_order(Thread_pool& pool, std::size_t count, unsigned degree, std::size_t ahead,
                   const std::function<Item(std::size_t)>& make,
                   const std::function<void(std::size_t, Item&)>& use,
                   const Weight_limit<Item>& limit = {});

namespace in_order_detail {

// The weight of the items made and not used up, held against a limit. Used under the lock of
// the items' makers.
template <typename Item>
struct Weight_budget {
  const Weight_limit<Item>* limit = nullptr;
  std::size_t held = 0;      // of the items made and not used up, the one in use included
  std::size_t heaviest = 0;  // of the items made so far
  bool weighed = false;      // some item has been made and weighed

  // Whether one more item may be begun while `makers_at_work` are being made.
  bool Allows(std::size_t makers_at_work) const {
    if (!limit->weight) return true;
    if (!weighed) return makers_at_work == 0;
    const std::size_t each = std::max<std::size_t>(heaviest, 1);
    const std::size_t budget = std::max(limit->least, 2 * heaviest);
    return held + (makers_at_work + 1) * each <= budget;
  }
  // Counts a made item in; its weight, to give back once it is used up.
  std::size_t Take(const Item& item) {
    if (!limit->weight) return 0;
    const std::size_t weight = limit->weight(item);
    held += weight;
    heaviest = std::max(heaviest, weight);
    weighed = true;
    return weight;
  }
};

// Stops the makers of a pipeline however its use ends, and waits for those at work: they use
// what the caller handed over. `Shared` has the mutex, the condition, `stopped` and
// `makers_at_work`.
template <typename Shared>
struct Stop_makers_on_exit {
  Shared& shared;
  ~Stop_makers_on_exit() {
    std::unique_lock lock(shared.mutex);
    shared.stopped = true;
    shared.changed.notify_all();
    shared.changed.wait(lock, [this] { return shared.makers_at_work == 0; });
  }
};

// What the makers and the user of one pipeline share.
template <typename Item>
struct Pipeline {
  struct Slot {
    std::optional<Item> item;
    std::exception_ptr failure;
    std::size_t weight = 0;
    bool ready = false;
  };

  std::mutex mutex;
  std::condition_variable changed;
  std::size_t count = 0;
  std::size_t ahead = 1;
  std::size_t next_to_make = 0;
  std::size_t next_to_use = 0;
  std::size_t makers_at_work = 0;
  bool stopped = false;
  std::vector<Slot> slots;  // a ring of `ahead` slots
  const std::function<Item(std::size_t)>* make = nullptr;
  Weight_budget<Item> weight;

  Slot& Slot_of(std::size_t index) { return slots[index % ahead]; }

  // Takes the next item to make, waiting while it lies too far ahead; nothing once all are
  // taken or the pipeline stopped. Called with the lock held.
  std::optional<std::size_t> Claim(std::unique_lock<std::mutex>& lock) {
    changed.wait(lock, [this] {
      return stopped || next_to_make >= count ||
             (next_to_make < next_to_use + ahead && weight.Allows(makers_at_work));
    });
    if (stopped || next_to_make >= count) return std::nullopt;
    return next_to_make++;
  }

  void Make(std::size_t index, std::unique_lock<std::mutex>& lock) {
    ++makers_at_work;
    lock.unlock();
    std::optional<Item> item;
    std::exception_ptr failure;
    try {
      item.emplace((*make)(index));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    Slot& slot = Slot_of(index);
    if (item) slot.weight = weight.Take(*item);
    slot.item = std::move(item);
    slot.failure = failure;
    slot.ready = true;
    --makers_at_work;
    changed.notify_all();
  }
};

}  // namespace in_order_detail

template <typename Item>
void Make_in_order(Thread_pool& pool, std::size_t count, unsigned degree, std::size_t ahead,
                   const std::function<Item(std::size_t)>& make,
                   const std::function<void(std::size_t, Item&)>& use,
                   const Weight_limit<Item>& limit) {
  using Pipeline = in_order_detail::Pipeline<Item>;
  auto pipeline = std::make_shared<Pipeline>();
  pipeline->count = count;
  pipeline->ahead = std::max<std::size_t>(1, ahead);
  pipeline->slots.resize(pipeline->ahead);
  pipeline->make = &make;
  pipeline->weight.limit = &limit;

  const auto makers = std::min<std::size_t>(degree > 1 ? degree - 1 : 0, count);
  for (std::size_t i = 0; i < makers; ++i) {
    pool.Submit([pipeline] {
      std::unique_lock lock(pipeline->mutex);
      while (const auto index = pipeline->Claim(lock)) pipeline->Make(*index, lock);
    });
  }

  // The makers use `make`, which refers to the caller's objects.
  const in_order_detail::Stop_makers_on_exit<Pipeline> stop_on_exit{*pipeline};

  std::unique_lock lock(pipeline->mutex);
  for (std::size_t index = 0; index < count; ++index) {
    auto& slot = pipeline->Slot_of(index);
    // Nobody has taken the item up yet: the caller makes it.
    if (pipeline->next_to_make == index) {
      ++pipeline->next_to_make;
      pipeline->Make(index, lock);
    }
    pipeline->changed.wait(lock, [&slot] { return slot.ready; });
    std::optional<Item> item = std::move(slot.item);
    const std::exception_ptr failure = slot.failure;
    const std::size_t item_weight = slot.weight;
    slot = {};
    ++pipeline->next_to_use;
    pipeline->changed.notify_all();
    if (failure) std::rethrow_exception(failure);
    lock.unlock();
    use(index, *item);
    item.reset();
    lock.lock();
    // The item is used up: its weight leaves room for the next ones.
    pipeline->weight.held -= item_weight;
    pipeline->changed.notify_all();
  }
}

}  // namespace sorvane
