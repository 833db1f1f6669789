#include "parallel/tree_in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

// A made-up tree of paths ("", "/1", "/1/0", ...): how many children a path has follows from
// its text, up to four levels deep, some 300 items in all.
std::vector<std::string> Children_of(const std::string& path) {
  const std::size_t depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
  if (depth >= 4) return {};
  const std::size_t count = (std::hash<std::string>()(path) % 5) + (depth == 0 ? 4 : 1);
  std::vector<std::string> children;
  for (std::size_t i = 0; i < count; ++i) children.push_back(path + "/" + std::to_string(i));
  return children;
}

// A pause of up to a millisecond that depends on the path, so that items are made in an order
// of their own.
void Pause_for(const std::string& path) {
  std::this_thread::sleep_for(std::chrono::microseconds(std::hash<std::string>()(path) % 1000));
}

// The walk of the tree one item at a time, for comparison; `enter` decides, as `use` does.
void Walk_one_at_a_time(const std::string& path,
                        const std::function<bool(const std::string&)>& enter,
                        std::vector<std::string>& used) {
  used.push_back(path);
  if (!enter(path)) return;
  for (const auto& child : Children_of(path)) Walk_one_at_a_time(child, enter, used);
}

// The items used by a walk of the tree with `degree` makers and `ahead` items held.
std::vector<std::string> Walk(Thread_pool& pool, unsigned degree, std::size_t ahead,
                              const std::function<bool(const std::string&)>& enter) {
  std::vector<std::string> used;
  const Tree_walk<std::string, std::string> walk{[](const std::string& path) {
                                                   Pause_for(path);
                                                   return path;
                                                 },
                                                 &Children_of,
                                                 [&](std::string& item) {
                                                   used.push_back(item);
                                                   return enter(item);
                                                 }};
  Make_tree_in_order(pool, std::string(), degree, ahead, walk);
  return used;
}

TEST(Make_tree_in_order, UsesEveryItemDepthFirstWhateverOrderTheyAreMadeIn) {
  Thread_pool pool(8);
  const auto everything = [](const std::string&) { return true; };
  std::vector<std::string> expected;
  Walk_one_at_a_time("", everything, expected);
  ASSERT_GT(expected.size(), 100u);
  for (const unsigned degree : {1u, 3u, 8u}) {
    EXPECT_EQ(Walk(pool, degree, 2 * degree, everything), expected) << degree << " at once";
  }
}

TEST(Make_tree_in_order, NothingBelowADeclinedItemIsUsedEvenWhenItWasMadeAhead) {
  Thread_pool pool(8);
  // Declined: every item whose path ends in "/1", however deep; the items below them are made
  // ahead often enough, since the items after them in the list are taken up first.
  const auto enter = [](const std::string& path) { return !path.ends_with("/1"); };
  std::vector<std::string> expected;
  Walk_one_at_a_time("", enter, expected);
  for (const unsigned degree : {1u, 8u}) {
    EXPECT_EQ(Walk(pool, degree, 16, enter), expected) << degree << " at once";
  }
}

TEST(Make_tree_in_order, HoldsAtMostTheItemsAskedBeyondTheOneInUse) {
  Thread_pool pool(8);
  std::mutex mutex;
  std::size_t held = 0;  // made or in the making, not yet used
  std::size_t most_held = 0;
  std::atomic<int> making{0};
  std::atomic<int> most_making{0};
  const Tree_walk<std::string, std::string> walk{
      [&](const std::string& path) {
        {
          const std::lock_guard lock(mutex);
          most_held = std::max(most_held, ++held);
        }
        const int now = ++making;
        for (int seen = most_making; now > seen && !most_making.compare_exchange_weak(seen, now);) {
        }
        // The first item waits for a second one to begin, however short a pause is where the
        // system sleeps in whole milliseconds (Windows rounds these down to none). The bound
        // only keeps a broken walk from hanging the test.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (path == "/0" && making < 2 && std::chrono::steady_clock::now() < bound) {
          std::this_thread::yield();
        }
        Pause_for(path);
        --making;
        return path;
      },
      &Children_of,
      [&](std::string& item) {
        if (!item.empty()) {
          const std::lock_guard lock(mutex);
          --held;
        }
        Pause_for(item + "use");
        return true;
      }};
  Make_tree_in_order(pool, std::string(), 4, 6, walk);
  // The one the caller makes for its turn may come on top of those held.
  EXPECT_LE(most_held, 7u);
  EXPECT_LE(most_making, 4);
  EXPECT_GT(most_making, 1) << "the items were made one at a time";
}

TEST(Make_tree_in_order, AFailedItemFailsAtItsTurnAfterTheItemsBeforeIt) {
  Thread_pool pool(4);
  std::vector<std::string> used;
  const Tree_walk<std::string, std::string> walk{[](const std::string& path) {
                                                   Pause_for(path);
                                                   if (path == "/2" || path == "/3/0")
                                                     throw std::runtime_error(path);
                                                   return path;
                                                 },
                                                 &Children_of,
                                                 [&](std::string& item) {
                                                   used.push_back(item);
                                                   return true;
                                                 }};
  try {
    Make_tree_in_order(pool, std::string(), 4, 8, walk);
    FAIL() << "nothing was thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "/2");
  }
  std::vector<std::string> expected;
  Walk_one_at_a_time(
      "", [](const std::string&) { return true; }, expected);
  expected.resize(static_cast<std::size_t>(std::find(expected.begin(), expected.end(), "/2") -
                                           expected.begin()));
  EXPECT_EQ(used, expected);
}

TEST(Make_tree_in_order, AFailureOfTheUserStopsTheMakingAndWaitsForTheMakers) {
  Thread_pool pool(4);
  std::atomic<int> making{0};
  std::size_t used = 0;
  const Tree_walk<std::string, std::string> walk{[&](const std::string& path) {
                                                   ++making;
                                                   Pause_for(path);
                                                   --making;
                                                   return path;
                                                 },
                                                 &Children_of,
                                                 [&](std::string&) {
                                                   if (++used == 5) throw std::logic_error("stop");
                                                   return true;
                                                 }};
  EXPECT_THROW(Make_tree_in_order(pool, std::string(), 4, 8, walk), std::logic_error);
  EXPECT_EQ(making, 0) << "a maker was still at work";
}

TEST(Make_tree_in_order, HeavyItemsAreNotMadeFarAhead) {
  Thread_pool pool(8);
  std::mutex mutex;
  std::size_t weight_held = 0;  // of the items made and not yet used up
  std::size_t most_weight_held = 0;
  const Tree_walk<std::string, std::size_t> walk{
      [&](const std::string& path) {
        Pause_for(path);
        const std::lock_guard lock(mutex);
        weight_held += 1000;
        most_weight_held = std::max(most_weight_held, weight_held);
        return std::size_t{1000};
      },
      // The root, a little heavier, holds the others.
      [](const std::size_t& weight) {
        return weight == 1001 ? Children_of("") : std::vector<std::string>();
      },
      [&](std::size_t& weight) {
        const std::lock_guard lock(mutex);
        if (weight == 1000) weight_held -= weight;
        return true;
      }};
  Make_tree_in_order<std::string, std::size_t>(
      pool, 1001, 8, 16, walk, {[](const std::size_t& weight) { return weight; }, 100});
  EXPECT_LE(most_weight_held, 2002u);
}

}  // namespace
}  // namespace sorvane
