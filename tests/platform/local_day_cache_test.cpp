#include "platform/local_day_cache.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sorvane {
namespace {

// A made-up zone, one hour ahead of UTC until the clocks go forward at second 1,000,000 (on
// the 12th day), two hours ahead after. Seconds count from a midnight, UTC.
constexpr std::int64_t Change = 1'000'000;

int Offset_minutes_of(std::int64_t seconds) {
  return seconds < Change ? 60 : 120;
}

Local_date_time Local_of(std::int64_t seconds) {
  const std::int64_t here = seconds + Offset_minutes_of(seconds) * 60;
  const auto in_day = static_cast<int>(here % 86400);
  return {2000,       1, 1 + static_cast<int>(here / 86400), in_day / 3600, in_day / 60 % 60,
          in_day % 60};
}

int conversions = 0;
bool Counted_local_time(std::int64_t seconds, Local_date_time& local, int& offset_minutes) {
  ++conversions;
  if (seconds < 0) return false;
  local = Local_of(seconds);
  offset_minutes = Offset_minutes_of(seconds);
  return true;
}

TEST(Local_day_cache, ConvertsAsTheSystemDoesAndAsksItOncePerOrdinaryDay) {
  Local_day_cache cache;
  int offset = -1;
  const auto convert = [&cache, &offset](std::int64_t seconds) {
    return cache.Convert(seconds, &Counted_local_time, offset);
  };
  // An ordinary day costs three conversions (a time, its midnight and its last second); the
  // rest of it none.
  conversions = 0;
  for (const std::int64_t seconds :
       {86400 * 3 + 5, 86400 * 3 - 3600, 86400 * 4 - 3601, 86400 * 3}) {
    EXPECT_EQ(convert(seconds), Local_of(seconds)) << seconds;
    EXPECT_EQ(offset, 60) << seconds;
  }
  EXPECT_EQ(conversions, 3);

  // The day on which the clocks change is converted second by second, right on both sides.
  for (const std::int64_t seconds : {Change - 1, Change, Change - 40000, Change + 30000}) {
    conversions = 0;
    EXPECT_EQ(convert(seconds), Local_of(seconds)) << seconds;
    EXPECT_EQ(offset, Offset_minutes_of(seconds)) << seconds;
    EXPECT_GE(conversions, 1) << seconds;
  }

  // A time the system cannot convert is no date.
  EXPECT_EQ(convert(-5), std::nullopt);
  EXPECT_EQ(offset, 0);
}

}  // namespace
}  // namespace sorvane
