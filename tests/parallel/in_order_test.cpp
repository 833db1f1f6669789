#include "parallel/in_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

// A pause of up to a millisecond, different for each index, so that the calls end in an order
// of their own.
void Random_pause(std::size_t index) {
  std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 1000));
}

TEST(For_each_index, CallsEveryIndexOnceWithAtMostTheDegreeAtOnce) {
  Thread_pool pool(8);
  for (const unsigned degree : {1u, 3u, 8u}) {
    std::vector<std::atomic<int>> calls(200);
    std::atomic<int> at_once{0};
    std::atomic<int> most_at_once{0};
    For_each_index(pool, calls.size(), degree, [&](std::size_t index) {
      const int now = ++at_once;
      for (int seen = most_at_once; now > seen && !most_at_once.compare_exchange_weak(seen, now);) {
      }
      // The first call waits for a second one to begin, so that the calls overlap however short
      // a pause is where the system sleeps in whole milliseconds (Windows rounds these down to
      // none). The bound only keeps a broken pool from hanging the test.
      const auto bound = std::chrono::steady_clock::now() + 10s;
      while (degree > 1 && index == 0 && at_once < 2 && std::chrono::steady_clock::now() < bound) {
        std::this_thread::yield();
      }
      Random_pause(index);
      ++calls[index];
      --at_once;
    });
    for (const auto& count : calls) EXPECT_EQ(count, 1);
    EXPECT_LE(most_at_once, static_cast<int>(degree));
    if (degree > 1) {
      EXPECT_GT(most_at_once, 1) << "the calls never overlapped";
    }
  }
}

TEST(For_each_index, RethrowsTheFailureOfTheLowestIndexWhateverOrderTheyEndIn) {
  Thread_pool pool(4);
  try {
    For_each_index(pool, 100, 4, [](std::size_t index) {
      // The higher the index, the sooner it fails.
      std::this_thread::sleep_for(std::chrono::microseconds((100 - index) * 50));
      if (index % 10 == 7) throw std::runtime_error(std::to_string(index));
    });
    FAIL() << "nothing was thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "7");
  }
}

TEST(Make_in_order, UsesEveryItemInOrderWhateverOrderTheyAreMadeIn) {
  Thread_pool pool(8);
  std::vector<std::size_t> used;
  Make_in_order<std::string>(
      pool, 300, 8, 16,
      [](std::size_t index) {
        Random_pause(index);
        return "item " + std::to_string(index);
      },
      [&](std::size_t index, std::string& item) {
        EXPECT_EQ(item, "item " + std::to_string(index));
        used.push_back(index);
      });
  ASSERT_EQ(used.size(), 300u);
  for (std::size_t i = 0; i < used.size(); ++i) EXPECT_EQ(used[i], i);
}

TEST(Make_in_order, NeverMakesFurtherAheadThanAsked) {
  Thread_pool pool(8);
  std::atomic<std::size_t> used{0};
  std::atomic<bool> too_far{false};
  Make_in_order<int>(
      pool, 200, 8, 5,
      [&](std::size_t index) {
        if (index > used + 5) too_far = true;  // the one in use is `used`
        Random_pause(index);
        return 0;
      },
      [&](std::size_t, int&) { ++used; });
  EXPECT_FALSE(too_far);
}

TEST(Make_in_order, AFailedItemFailsAtItsTurnAfterTheItemsBeforeIt) {
  Thread_pool pool(4);
  std::vector<std::size_t> used;
  try {
    Make_in_order<int>(
        pool, 50, 4, 8,
        [](std::size_t index) {
          std::this_thread::sleep_for(std::chrono::microseconds((50 - index) * 40));
          if (index == 20 || index == 30) throw std::runtime_error(std::to_string(index));
          return static_cast<int>(index);
        },
        [&](std::size_t index, int&) { used.push_back(index); });
    FAIL() << "nothing was thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "20");
  }
  EXPECT_EQ(used.size(), 20u);
}

TEST(Make_in_order, AFailureOfTheUserStopsTheMakingAndWaitsForTheMakers) {
  Thread_pool pool(4);
  std::atomic<int> making{0};
  std::atomic<int> made{0};
  EXPECT_THROW(Make_in_order<int>(
                   pool, 1000, 4, 8,
                   [&](std::size_t index) {
                     ++making;
                     Random_pause(index);
                     --making;
                     ++made;
                     return 0;
                   },
                   [](std::size_t index, int&) {
                     if (index == 3) throw std::logic_error("stop");
                   }),
               std::logic_error);
  EXPECT_EQ(making, 0) << "a maker was still at work";
  EXPECT_LT(made, 100);
}

TEST(Make_in_order, MovesOnWhenEveryThreadOfThePoolIsBusy) {
  Thread_pool pool(1);
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  pool.Submit([&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
  });
  std::size_t used = 0;
  Make_in_order<int>(
      pool, 20, 4, 4, [](std::size_t index) { return static_cast<int>(index); },
      [&](std::size_t index, int& item) {
        EXPECT_EQ(item, static_cast<int>(index));
        ++used;
      });
  EXPECT_EQ(used, 20u);
  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
}

// Items that count, while they live, how much they weigh together and the most they ever did.
struct Weight_count {
  std::mutex mutex;
  std::size_t now = 0;
  std::size_t most = 0;
};

class Weighed {
 public:
  Weighed(Weight_count& count, std::size_t weight) : count_(&count), weight_(weight) {
    const std::lock_guard lock(count.mutex);
    count.now += weight;
    count.most = std::max(count.most, count.now);
  }
  ~Weighed() {
    if (count_ == nullptr) return;
    const std::lock_guard lock(count_->mutex);
    count_->now -= weight_;
  }
  Weighed(Weighed&& other) noexcept
      : count_(std::exchange(other.count_, nullptr)), weight_(other.weight_) {}
  Weighed& operator=(Weighed&& other) noexcept {
    std::swap(count_, other.count_);
    std::swap(weight_, other.weight_);
    return *this;
  }
  std::size_t Weight() const { return weight_; }

 private:
  Weight_count* count_;
  std::size_t weight_;
};

TEST(Make_in_order, ItemsMadeAheadWeighAtMostTwiceTheHeaviestOrTheLeastAllowed) {
  Thread_pool pool(8);
  // Heavy items are made one ahead of the one in use; light ones many at once, as far as the
  // least weight allowed goes.
  for (const std::size_t weight : {std::size_t{1000}, std::size_t{10}}) {
    Weight_count count;
    std::atomic<int> making{0};
    std::atomic<int> most_making{0};
    Make_in_order<Weighed>(
        pool, 40, 8, 16,
        [&](std::size_t index) {
          const int now = ++making;
          for (int seen = most_making;
               now > seen && !most_making.compare_exchange_weak(seen, now);) {
          }
          Weighed item(count, weight);
          // A light item waits for another to begin, however short a pause is where the system
          // sleeps in whole milliseconds; the bound only keeps a broken limit from hanging.
          const auto bound = std::chrono::steady_clock::now() + 10s;
          while (weight == 10 && index == 1 && making < 2 &&
                 std::chrono::steady_clock::now() < bound) {
            std::this_thread::yield();
          }
          Random_pause(index);
          --making;
          return item;
        },
        [](std::size_t index, Weighed&) { Random_pause(index * 13); },
        {[](const Weighed& item) { return item.Weight(); }, 100});
    SCOPED_TRACE(weight);
    EXPECT_LE(count.most, std::max<std::size_t>(2 * weight, 100));
    if (weight == 10) {
      EXPECT_GT(most_making, 1) << "light items were made one at a time";
    }
  }
}

}  // namespace
}  // namespace sorvane
