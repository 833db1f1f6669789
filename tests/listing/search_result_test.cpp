/*
 * Checks that a search result gives back what was put into it. Entries go in one by one, as a name
 * with attributes or as a whole Search_entry, or all at once as positions in a text; they are read
 * back by index or by iteration. The one deliberate change is a date whose year lies outside 1 to
 * 9999, which comes back as no date.
 */
#include "listing/search_result.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

TEST(Search_result, KeepsTheEntriesInTheOrderAdded) {
  Search_result result;
  EXPECT_TRUE(result.empty());
  result.Add(".", Attribute_folder);
  result.Add("Été 2024.mp3", 0);
  // At 300 bytes the name is longer than a single byte could count.
  result.Add(std::string(300, 'n'), Attribute_hidden);

  ASSERT_EQ(result.size(), 3U);
  std::vector<std::string> names;
  for (const auto& entry : result) names.emplace_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "Été 2024.mp3", std::string(300, 'n')}));
  EXPECT_TRUE(result[0].Is_folder());
  EXPECT_FALSE(result[1].Is_folder());
  EXPECT_TRUE(result[2].Is_hidden_or_system());
  // An entry added by name and attributes alone has size 0 and no date.
  EXPECT_EQ(result[1].size, 0);
  EXPECT_EQ(result[1].last_write, std::nullopt);
}

TEST(Search_result, GivesBackSizesAndTimesExactly) {
  // Values at the edges: a size of 3 GiB, beyond a signed 32-bit number, a size of -1 and one of
  // 2^62, the first and last years kept, 1 and 9999, and offsets from -720 to 840 minutes.
  const std::vector<Search_entry> entries = {
      {"big.iso", 0, 3'221'225'472LL, Local_date_time{2107, 12, 31, 23, 59, 58}, 120},
      {"old", 0, -1, Local_date_time{1601, 1, 1, 0, 0, 0}, 9},
      {"first", Attribute_folder, 0, Local_date_time{1, 1, 1, 0, 9, 21}, 9},
      {"epoch", 0, 0, Local_date_time{}},
      {"last", 0, std::int64_t{1} << 62, Local_date_time{9999, 12, 31, 23, 59, 59}, 14 * 60},
      {"Baker Island", Attribute_link, 1, Local_date_time{2024, 12, 31, 23, 59, 59}, -12 * 60},
      {"undated", 0, 5, std::nullopt, 0},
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

// A time whose year no listing can show is held as no date, whatever made the result.
TEST(Search_result, AYearNoListingCanShowIsNoDate) {
  Search_result result;
  // 0 and 10'000 lie just outside the years kept; the two huge ones come near the limits of a
  // 32-bit int, where arithmetic on the year could overflow.
  for (const int year : {0, -44, 10'000, 2'000'000'000, -2'000'000'000}) {
    result.Add(Search_entry{"far", 0, 0, Local_date_time{year, 1, 1, 0, 0, 0}, 60});
  }
  for (const auto& entry : result) {
    EXPECT_EQ(entry.last_write, std::nullopt);
    // The offset of 60 given above goes away together with the date.
    EXPECT_EQ(entry.utc_offset_minutes, 0);
  }
}

TEST(Search_result, PointsIntoAGivenTextWithoutCopyingIt) {
  // The names need not be next to each other, nor in the entries' order.
  std::string text = "b.txt|FOLDED|a.txt";
  // Each position is a start, a length and the attributes: {13, 5, 0} picks "a.txt", which begins
  // after "b.txt|FOLDED|". The result takes over the text, so the names stay valid without the
  // caller's string.
  Search_result result(std::move(text), {{13, 5, 0}, {0, 5, Attribute_folder}}, {});
  ASSERT_EQ(result.size(), 2U);
  EXPECT_EQ(result[0].name, "a.txt");
  EXPECT_EQ(result[1].name, "b.txt");
  EXPECT_TRUE(result[1].Is_folder());
}

}  // namespace
}  // namespace sorvane
