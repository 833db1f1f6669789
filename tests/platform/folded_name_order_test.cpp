/*
 * Checks how Folded_name_order arranges file names: by folded code points first, with the raw
 * bytes deciding between names that fold alike. Sorted drives it in the order it needs, with the
 * Add calls first, then one Sort, then reads by rank. The table test lists names in their expected
 * order and feeds them in backwards, so an order that merely kept the names as added would fail.
 */
#include "platform/folded_name_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

std::vector<std::string> Sorted(const std::vector<std::string>& names) {
  Folded_name_order order;
  for (const auto& name : names) order.Add(name);
  order.Sort();
  std::vector<std::string> sorted;
  for (std::size_t i = 0; i < order.Size(); ++i) {
    sorted.emplace_back(order.Name_at(i));
    // Index_at leads from a rank back to the position of adding: for {"b", "a"}, rank 0 holds "a"
    // and gives index 1.
    EXPECT_EQ(names[order.Index_at(i)], sorted.back());
  }
  return sorted;
}

struct Order_case {
  const char* what;
  std::vector<std::string> expected;  // given to the sort in reverse
};

TEST(Folded_name_order, Orders_by_folded_code_points_then_by_bytes) {
  const std::vector<Order_case> cases = {
      {"case folds, then bytes", {"A.txt", "a.txt", "ab", "B.txt", "b.txt", "Zeta", "zeta"}},
      {"a name before the longer names it begins", {"a", "A.b", "ab", "abc", "abc.d"}},
      {"punctuation by code point", {".", "..", ".profile", "1", "_x", "a"}},
      {"beyond sixteen shared bytes",
       {"IMG_20230815_142233.jpg", "img_20230815_142233.JPG", "IMG_20230815_142234.jpg",
        "IMG_20230815_1422340.jpg", "img_20230815_142234b.jpg"}},
      {"names ending exactly at sixteen bytes",
       {"0123456789abcdef", "0123456789ABCDEF0", "0123456789abcdef0", "0123456789abcdeg"}},
      {"accented letters fold with their capitals and follow ASCII",
       {"zz",
        "\xC3\xA9"
        "a",
        "\xC3\x89"
        "b",
        "\xC3\xA9"
        "c"}},
      {"stray bytes keep their own value", {"caf", "caf\xC3\xA9", "caf\xC9", "caf\xE9"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_THAT(Sorted(reversed), ::testing::ElementsAreArray(c.expected)) << c.what;
  }
}

// Capitals have the smaller bytes, so "README" precedes "ReadMe" at the second letter, 'E' (0x45)
// against 'e' (0x65).
TEST(Folded_name_order, Keeps_names_that_fold_alike_apart_by_their_bytes) {
  EXPECT_THAT(Sorted({"readme", "README", "ReadMe", "rEADME"}),
              ::testing::ElementsAre("README", "ReadMe", "rEADME", "readme"));
}

TEST(Folded_name_order, Refuses_a_name_too_long_to_sort) {
  Folded_name_order order;
  EXPECT_THROW(order.Add(std::string(Folded_name_order::Longest_name + 1, 'x')), std::length_error);
  // The refused name must leave no entry behind.
  EXPECT_EQ(order.Size(), 0U);
}

}  // namespace
}  // namespace sorvane
