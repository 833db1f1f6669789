/*
 * Checks the sort that puts names in order by their case-folded code points and, when these are
 * equal, by their own bytes. Names are added one by one, sorted once, then read back by rank, both
 * as text and as the index at which they were added. Hand-made cases cover the places where the
 * order is delicate, and a large generated set is compared with a plain sort of whole folded
 * names.
 */
#include "names/folded_name_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "names/case_folding.h"

namespace sorvane {
namespace {

// Adds the names, sorts them and returns them in order. On the way it checks that Index_at leads
// back to the same name in the given list, so callers test both accessors at once.
std::vector<std::string> Sorted(const std::vector<std::string>& names) {
  Folded_name_order order;
  for (const auto& name : names) order.Add(name);
  order.Sort();
  std::vector<std::string> sorted;
  for (std::size_t i = 0; i < order.Size(); ++i) {
    sorted.emplace_back(order.Name_at(i));
    EXPECT_EQ(names[order.Index_at(i)], sorted.back());
  }
  return sorted;
}

struct Order_case {
  const char* what;
  std::vector<std::string> expected;  // given to the sort in reverse
};

TEST(Folded_name_order, Orders_by_folded_code_points_then_by_bytes) {
  // In the first row, "A.txt" and "a.txt" fold alike, so the bytes decide and 0x41 comes before
  // 0x61. "ab" follows both, since the dot, 0x2E, is below "b", 0x62.
  const std::vector<Order_case> cases = {
      {"case folds, then bytes", {"A.txt", "a.txt", "ab", "B.txt", "b.txt", "Zeta", "zeta"}},
      {"a name before the longer names it begins", {"a", "A.b", "ab", "abc", "abc.d"}},
      {"punctuation by code point", {".", "..", ".profile", "1", "_x", "a"}},
      {"beyond sixteen shared bytes",
       {"IMG_20230815_142233.jpg", "img_20230815_142233.JPG", "IMG_20230815_142234.jpg",
        "IMG_20230815_1422340.jpg", "img_20230815_142234b.jpg"}},
      {"names ending exactly at sixteen bytes",
       {"0123456789abcdef", "0123456789ABCDEF0", "0123456789abcdef0", "0123456789abcdeg"}},
      {"beyond thirty-two shared bytes, where the name itself is read again",
       {"Concert_de_fin_d_annee_2023_piste_01.mp3", "concert_de_fin_d_annee_2023_piste_01.MP3",
        "Concert_de_fin_d_annee_2023_piste_02.mp3"}},
      {"accents beyond the first bytes",
       {"Donn\xC3\xA9"
        "es du rapport annuel, \xC3\xA9t\xC3\xA9 1.txt",
        "donn\xC3\x89"
        "es du rapport annuel, \xC3\x89T\xC3\x89 1.txt",
        "Donn\xC3\xA9"
        "es du rapport annuel, \xC3\xA9t\xC3\xA9 2.txt"}},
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
    // Given backwards, so a sort that left the names as they came would fail.
    const std::vector<std::string> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_THAT(Sorted(reversed), ::testing::ElementsAreArray(c.expected)) << c.what;
  }
}

// Many names, most sharing long beginnings and mixing ASCII, accents, other scripts and stray
// bytes, so that every path of the sort runs, against the order made the plain way: the whole
// folded names compared, then the bytes.
TEST(Folded_name_order, Agrees_with_comparing_whole_folded_names) {
  const std::vector<std::string> pieces = {
      "IMG_2023",          "img_2023", "0",       "1",        " - ",      "\xC3\x89t\xC3\xA9",
      "\xC3\xA9T\xC3\xA9", "concert",  "CONCERT", "\xCE\xA3", "\xCF\x83", "\xE1\xBA\x9E",
      "\xC3\x9F",          "\xE9",     "\xFF",    "_",        ".mp3",     "\xF0\x9F\x8E\xB5"};
  // A fixed seed gives the same names on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::string> names;
  std::set<std::string> seen;
  while (names.size() < 5000) {
    std::string name;
    const std::size_t count = 1 + random() % 9;
    for (std::size_t i = 0; i < count; ++i) name += pieces[random() % pieces.size()];
    // Takes a name just once, so the 5000 names are all different.
    if (seen.insert(name).second) names.push_back(name);
  }
  std::vector<std::string> expected = names;
  // Comparing std::string goes by unsigned bytes, which for well-formed UTF-8 is also the order of
  // the code points.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    const std::string folded_a = Fold_case(a);
    const std::string folded_b = Fold_case(b);
    return folded_a != folded_b ? folded_a < folded_b : a < b;
  });
  EXPECT_EQ(Sorted(names), expected);
}

TEST(Folded_name_order, Keeps_names_that_fold_alike_apart_by_their_bytes) {
  // All four fold to "readme", so capitals decide: "README" comes before "ReadMe" because "E",
  // 0x45, is below "e", 0x65.
  EXPECT_THAT(Sorted({"readme", "README", "ReadMe", "rEADME"}),
              ::testing::ElementsAre("README", "ReadMe", "rEADME", "readme"));
}

TEST(Folded_name_order, Refuses_a_name_too_long_to_sort) {
  Folded_name_order order;
  // One byte over the limit is refused when added, before any sorting, and the refused name leaves
  // the order empty.
  EXPECT_THROW(order.Add(std::string(Folded_name_order::Longest_name + 1, 'x')), std::length_error);
  EXPECT_EQ(order.Size(), 0U);
}

}  // namespace
}  // namespace sorvane
