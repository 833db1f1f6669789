/*
 * Checks the date settings read from a named Windows locale by formatting fixed local times
 * through Date_text and comparing the text. A locale name that Windows does not know must give the
 * same text as the French settings.
 */
#include "platform/windows/regional_settings.h"

#include <gtest/gtest.h>

#include "listing/date_text.h"

namespace sorvane {
namespace {

TEST(Windows_regional_settings, FrenchAndAmericanDatesReadAsWindowsWritesThem) {
  const Local_date_time afternoon{2024, 3, 7, 13, 5, 9};
  const Local_date_time morning{2022, 6, 1, 8, 30, 0};
  const Local_date_time midnight{2024, 3, 7, 0, 0, 0};

  const auto french = Regional_date_settings_of_locale(L"fr-FR");
  EXPECT_EQ(Date_text(afternoon, french), "07/03/2024 13:05:09");
  EXPECT_EQ(Date_text(morning, french), "01/06/2022 08:30:00");
  // A time of exactly midnight is left out, so 00:00:00 gives the date alone.
  EXPECT_EQ(Date_text(midnight, french), "07/03/2024");
  EXPECT_EQ(french.long_month_names[2], "mars");
  EXPECT_EQ(french.long_month_names[7], "août");

  const auto american = Regional_date_settings_of_locale(L"en-US");
  EXPECT_EQ(Date_text(afternoon, american), "3/7/2024 1:05:09 PM");
  EXPECT_EQ(Date_text(morning, american), "6/1/2022 8:30:00 AM");
  // Noon keeps its 12 on the twelve-hour clock, while hour 13 above becomes 1.
  EXPECT_EQ(Date_text({2021, 1, 1, 12, 0, 0}, american), "1/1/2021 12:00:00 PM");
  EXPECT_EQ(american.short_month_names[11], "Dec");
}

TEST(Windows_regional_settings, AnUnknownLocaleKeepsTheFrenchDefaults) {
  const auto unknown = Regional_date_settings_of_locale(L"xx-NOWHERE");
  EXPECT_EQ(Date_text({2024, 3, 7, 13, 5, 9}, unknown), "07/03/2024 13:05:09");
}

}  // namespace
}  // namespace sorvane
