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
  EXPECT_EQ(Date_text(midnight, french), "07/03/2024");
  EXPECT_EQ(french.long_month_names[2], "mars");
  EXPECT_EQ(french.long_month_names[7], "août");

  const auto american = Regional_date_settings_of_locale(L"en-US");
  EXPECT_EQ(Date_text(afternoon, american), "3/7/2024 1:05:09 PM");
  EXPECT_EQ(Date_text(morning, american), "6/1/2022 8:30:00 AM");
  EXPECT_EQ(Date_text({2021, 1, 1, 12, 0, 0}, american), "1/1/2021 12:00:00 PM");
  EXPECT_EQ(american.short_month_names[11], "Dec");
}

TEST(Windows_regional_settings, AnUnknownLocaleKeepsTheFrenchDefaults) {
  const auto unknown = Regional_date_settings_of_locale(L"xx-NOWHERE");
  EXPECT_EQ(Date_text({2024, 3, 7, 13, 5, 9}, unknown), "07/03/2024 13:05:09");
}

TEST(Windows_regional_settings, ReadsTheTimeFormatsOfWindows) {
  struct Case {
    const char* format;
    const char* separator;
    bool twelve_hour_clock;
    bool hours_leading_zero;
    bool marker_before_time;
  };
  const Case cases[] = {
      {"HH:mm:ss", ":", false, true, false},
      {"h:mm:ss tt", ":", true, false, false},
      {"tt hh:mm:ss", ":", true, true, true},
      {"H.mm.ss", ".", false, false, false},
      {"HH'h'mm", "h", false, true, false},
      {"H:mm:ss tt", ":", false, false, false},  // "H" counts to 23 beside an AM/PM text
      {"t h:mm", ":", true, false, true},
  };
  for (const auto& c : cases) {
    Regional_date_settings settings;
    Apply_time_format(c.format, settings);
    EXPECT_EQ(settings.time_separator, c.separator) << c.format;
    EXPECT_EQ(settings.twelve_hour_clock, c.twelve_hour_clock) << c.format;
    EXPECT_EQ(settings.hours_leading_zero, c.hours_leading_zero) << c.format;
    EXPECT_EQ(settings.marker_before_time, c.marker_before_time) << c.format;
  }
}

}  // namespace
}  // namespace sorvane
