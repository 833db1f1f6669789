#include "platform/libraries/qt_regional_settings.h"

#include <gtest/gtest.h>

#include "listing/date_text.h"

#include <QDate>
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
    // A unit word between hours and minutes is no separator: the default one stays.
    {"fr_CA", {"yyyy-MM-dd", ":", false, true, "a.m.", "p.m.", false}},  // HH 'h' mm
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

// One afternoon and one morning in each locale, as its users read them. The dates are each
// locale's own short dates; the C locale, which is no regional setting at all, gets Sorvane's
// French ones.
TEST(Regional_settings_test, DateTextsFollowEachLocalesOwnData) {
  const struct {
    const char* locale;
    const char* afternoon;
    const char* morning;
  } cases[] = {
      {"fr_FR", "05/03/2024 14:07:09", "05/03/2024 09:05:03"},
      {"fr_CA", "2024-03-05 14:07:09", "2024-03-05 09:05:03"},
      {"fr_BE", "5/03/24 14:07:09", "5/03/24 09:05:03"},
      {"fr_CH", "05.03.24 14:07:09", "05.03.24 09:05:03"},
      {"de_DE", "05.03.24 14:07:09", "05.03.24 09:05:03"},
      {"en_US", "3/5/24 2:07:09 PM", "3/5/24 9:05:03 AM"},
      {"en_GB", "05/03/2024 14:07:09", "05/03/2024 09:05:03"},
      {"ja_JP", "2024/03/05 14:07:09", "2024/03/05 9:05:03"},
      {"C", "05/03/2024 14:07:09", "05/03/2024 09:05:03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const QLocale locale(QString::fromLatin1(c.locale));
    const Regional_date_settings settings = Regional_date_settings_of(locale);
    const std::string afternoon = Date_text({2024, 3, 5, 14, 7, 9}, settings);
    EXPECT_EQ(afternoon, c.afternoon);
    EXPECT_EQ(Date_text({2024, 3, 5, 9, 5, 3}, settings), c.morning);
    if (locale.language() != QLocale::C) {
      const QString own_date = locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat);
      EXPECT_EQ(afternoon.substr(0, afternoon.find(' ')), own_date.toStdString());
    }
  }
}

}  // namespace
}  // namespace sorvane
