#include "listing/search_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

TEST(Search_result, KeepsTheEntriesInTheOrderAdded) {
  Search_result result;
  EXPECT_TRUE(result.empty());
  result.Add(".", Attribute_folder);
  result.Add("Été 2024.mp3", 0);
  result.Add(std::string(300, 'n'), Attribute_hidden);

  ASSERT_EQ(result.size(), 3U);
  std::vector<std::string> names;
  for (const auto& entry : result) names.emplace_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "Été 2024.mp3", std::string(300, 'n')}));
  EXPECT_TRUE(result[0].Is_folder());
  EXPECT_FALSE(result[1].Is_folder());
  EXPECT_TRUE(result[2].Is_hidden_or_system());
  EXPECT_EQ(result[1].size, 0);
  EXPECT_EQ(result[1].last_write, Local_date_time{});
}

TEST(Search_result, GivesBackSizesAndTimesExactly) {
  const std::vector<Search_entry> entries = {
      {"big.iso", 0, 3'221'225'472LL, {2107, 12, 31, 23, 59, 58}, 120},
      {"old", 0, -1, {1601, 1, 1, 0, 0, 0}, 9},
      {"far", Attribute_folder, 0, {-44, 3, 15, 12, 30, 59}, -570},
      {"epoch", 0, 0, {}},
      {"huge", 0, std::int64_t{1} << 62, {2'000'000, 2, 29, 1, 2, 3}, 14 * 60},
      {"Baker Island", Attribute_link, 1, {2024, 12, 31, 23, 59, 59}, -12 * 60},
  };
  Search_result result;
  for (const auto& entry : entries) result.Add(entry);
  ASSERT_EQ(result.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(result[i].name, entries[i].name);
    EXPECT_EQ(result[i].attributes, entries[i].attributes) << entries[i].name;
    EXPECT_EQ(result[i].size, entries[i].size) << entries[i].name;
    EXPECT_EQ(result[i].last_write, entries[i].last_write) << entries[i].name;
    EXPECT_EQ(result[i].utc_offset_minutes, entries[i].utc_offset_minutes) << entries[i].name;
  }
}

TEST(Search_result, AYearBeyondWhatItHoldsReadsAsTheNearestItDoes) {
  Search_result result;
  result.Add(Search_entry{"far future", 0, 0, {2'000'000'000, 1, 1, 0, 0, 0}, 60});
  result.Add(Search_entry{"far past", 0, 0, {-2'000'000'000, 1, 1, 0, 0, 0}, -60});
  EXPECT_EQ(result[0].last_write, (Local_date_time{33'554'431, 1, 1, 0, 0, 0}));
  EXPECT_EQ(result[1].last_write, (Local_date_time{-33'554'432, 1, 1, 0, 0, 0}));
  EXPECT_EQ(result[0].utc_offset_minutes, 60);
  EXPECT_EQ(result[1].utc_offset_minutes, -60);
}

TEST(Search_result, PointsIntoAGivenTextWithoutCopyingIt) {
  // The names need not be next to each other, nor in the entries' order.
  std::string text = "b.txt|FOLDED|a.txt";
  Search_result result(std::move(text), {{13, 5, 0}, {0, 5, Attribute_folder}}, {});
  ASSERT_EQ(result.size(), 2U);
  EXPECT_EQ(result[0].name, "a.txt");
  EXPECT_EQ(result[1].name, "b.txt");
  EXPECT_TRUE(result[1].Is_folder());
}

}  // namespace
}  // namespace sorvane
