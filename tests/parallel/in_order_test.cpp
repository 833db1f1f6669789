#include "parallel/in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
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

}  // namespace
}  // namespace sorvane
