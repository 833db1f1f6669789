#include "memory/large_block_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace sorvane {
namespace {

// Small and large blocks, and the growth of a vector across the threshold, all keep what is
// written to them.
TEST(Large_block_allocator, BlocksOfEverySizeHoldTheirContents) {
  for (const std::size_t count : {std::size_t{1}, std::size_t{1000}, std::size_t{3} << 20}) {
    std::vector<std::uint32_t, Large_block_allocator<std::uint32_t>> values(count);
    std::iota(values.begin(), values.end(), 0U);
    values.push_back(7);
    EXPECT_EQ(values[count - 1], count - 1);
    EXPECT_EQ(values.back(), 7U);
  }
}

}  // namespace
}  // namespace sorvane
