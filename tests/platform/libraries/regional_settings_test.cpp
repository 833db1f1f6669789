#include "platform/libraries/qt_regional_settings.h"

#include <gtest/gtest.h>

#include "listing/date_text.h"

#include <QLocale>
#include <string>
#include <vector>

namespace sorvane {
namespace {

struct Locale_case {
  const char* locale;
  Regional_date_settings expected;
};

// What Qt 6.4's locale data gives; the time formats are quoted beside each case.
const std::vector<Locale_case> Cases = {
    {"fr_FR", {"dd/MM/yyyy", ":", false, true, "AM", "PM", false}},    // HH:mm
    {"en_US", {"M/d/yy", ":", true, false, "AM", "PM", false}},        // h:mm AP
    {"de_DE", {"dd.MM.yy", ":", false, true, "AM", "PM", false}},      // HH:mm
    {"ko_KR", {"yy. M. d.", ":", true, false, "오전", "오후", true}},  // AP h:mm
    {"fi_FI", {"d.M.yyyy", ".", false, false, "ap.", "ip.", false}},   // H.mm
    // Quoted text stays in the date pattern; in the time format it is not a separator.
    {"bg_BG", {"d.MM.yy 'г'.", ":", false, false, "пр.об.", "сл.об.", false}},  // H:mm 'ч'.
    // A letter Qt does not know before the hour is text, not an AM/PM field.
    {"zh_TW", {"yyyy/M/d", ":", false, false, "上午", "下午", false}},  // Bh:mm
};

TEST(Regional_settings_test, ReadsDateAndTimeSettingsOfALocale) {
  for (const Locale_case& c : Cases) {
    SCOPED_TRACE(c.locale);
    const Regional_date_settings actual = Regional_date_settings_of(QLocale(c.locale));
    EXPECT_EQ(actual.short_date_pattern, c.expected.short_date_pattern);
    EXPECT_EQ(actual.time_separator, c.expected.time_separator);
    EXPECT_EQ(actual.twelve_hour_clock, c.expected.twelve_hour_clock);
    EXPECT_EQ(actual.hours_leading_zero, c.expected.hours_leading_zero);
    EXPECT_EQ(actual.am_text, c.expected.am_text);
    EXPECT_EQ(actual.pm_text, c.expected.pm_text);
    EXPECT_EQ(actual.marker_before_time, c.expected.marker_before_time);
  }
}

TEST(Regional_settings_test, TheCLocaleDateNamesItsMonth) {
  // Qt's C locale writes its short date as "d MMM yyyy".
  const Regional_date_settings c_locale = Regional_date_settings_of(QLocale::c());
  EXPECT_EQ(Date_text({2024, 3, 7, 0, 0, 0}, c_locale), "7 Mar 2024");
}

}  // namespace
}  // namespace sorvane
