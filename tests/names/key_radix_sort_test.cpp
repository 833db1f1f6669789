/*
 * Checks the sort of 64-bit keys that carry an index. Several shapes of keys are sorted with a
 * scratch array of equal size; the result must be in ascending order and still hold each index
 * once, with its own key. The order among equal keys is not checked.
 */
#include "names/key_radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace sorvane {
namespace {

struct Key_case {
  const char* what;
  std::size_t count;
  // Makes the key of one item from the random source, from its position, or from neither alone.
  std::uint64_t (*key)(std::mt19937_64&, std::size_t);
};

TEST(Sort_by_key, Orders_small_and_large_arrays_and_keeps_every_index) {
  const std::vector<Key_case> cases = {
      {"a few keys", 10, [](std::mt19937_64& random, std::size_t) { return random(); }},
      {"many keys over all 64 bits", 50000,
       [](std::mt19937_64& random, std::size_t) { return random(); }},
      {"keys sharing their high bytes", 30000,
       [](std::mt19937_64& random, std::size_t) {
         // Only the low 16 bits vary, so the upper six bytes are the same in all keys.
         return 0x696D675F32303233u ^ (random() & 0xFFFF);
       }},
      {"many equal keys", 20000, [](std::mt19937_64& random, std::size_t) { return random() % 3; }},
      {"keys already in order", 20000,
       [](std::mt19937_64&, std::size_t i) { return static_cast<std::uint64_t>(i) << 40; }},
  };
  for (const auto& c : cases) {
    std::mt19937_64 random(11);
    std::vector<Keyed_index> items(c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      // The index is the starting position, which lets the checks below find the key it began
      // with.
      items[i] = {c.key(random, i), static_cast<std::uint32_t>(i)};
    }
    const std::vector<Keyed_index> original = items;
    std::vector<Keyed_index> scratch(c.count);
    Sort_by_key(items, scratch);

    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return a.key < b.key;
    })) << c.what;
    // As many items as indexes, and no index unseen, means that none was lost or doubled.
    std::vector<bool> seen(c.count);
    for (const auto& item : items) {
      ASSERT_LT(item.index, c.count) << c.what;
      EXPECT_EQ(item.key, original[item.index].key) << c.what;
      seen[item.index] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << c.what;
  }
}

TEST(Sort_by_key, Refuses_a_scratch_array_too_small) {
  // 5000 items against room for 10: the call must throw.
  std::vector<Keyed_index> items(5000, Keyed_index{1, 0});
  std::vector<Keyed_index> scratch(10);
  EXPECT_THROW(Sort_by_key(items, scratch), std::invalid_argument);
}

}  // namespace
}  // namespace sorvane
