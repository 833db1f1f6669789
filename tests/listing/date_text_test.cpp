/*
 * Checks the text of a date and time under different regional settings. `Date_text` is held to
 * written-out expectations, covering clock style, midnight, quoted pattern text and month names.
 * `Date_text_writer`, which appends to a line and is kept from call to call, is then held to
 * `Date_text`.
 */
#include "listing/date_text.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// After the time separator come the flags for a 12-hour clock and for a leading zero on the hour.
// The last flag puts the day marker before the time.
Regional_date_settings French() {
  return {"dd/MM/yyyy", ":", false, true, "AM", "PM", false};
}
Regional_date_settings American() {
  return {"M/d/yy", ":", true, false, "AM", "PM", false};
}
Regional_date_settings Marker_first() {
  return {"yyyy-MM-dd", ".", true, true, "오전", "오후", true};
}

TEST(Date_text, FollowsTheRegionalSettings) {
  // On the 12-hour clock 0:30 becomes 12:30 AM and noon 12 PM. In the last pattern, quoted `de` is
  // copied as it stands and the doubled quote gives a single one.
  const struct {
    Regional_date_settings settings;
    Local_date_time when;
    const char* text;
  } cases[] = {
      {French(), {2024, 3, 7, 13, 5, 9}, "07/03/2024 13:05:09"},
      {French(), {2024, 3, 7, 0, 0, 0}, "07/03/2024"},  // midnight shows no time
      {French(), {2024, 3, 7, 0, 0, 1}, "07/03/2024 00:00:01"},
      {French(), {1969, 12, 31, 23, 59, 59}, "31/12/1969 23:59:59"},
      {French(), {2150, 1, 2, 3, 4, 5}, "02/01/2150 03:04:05"},
      {American(), {2024, 3, 7, 13, 5, 9}, "3/7/24 1:05:09 PM"},
      {American(), {2024, 12, 25, 0, 30, 0}, "12/25/24 12:30:00 AM"},
      {American(), {2024, 12, 25, 12, 0, 0}, "12/25/24 12:00:00 PM"},
      {American(), {2024, 12, 25, 0, 0, 0}, "12/25/24"},
      {American(), {2005, 1, 1, 9, 0, 0}, "1/1/05 9:00:00 AM"},
      {Marker_first(), {2024, 3, 7, 9, 5, 9}, "2024-03-07 오전 09.05.09"},
      {Marker_first(), {2024, 3, 7, 21, 5, 9}, "2024-03-07 오후 09.05.09"},
      {{"d 'de' M yyyy''", ":", false, false, "", "", false},
       {2024, 3, 7, 8, 0, 0},
       "7 de 3 2024' 8:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Date_text(c.when, c.settings), c.text) << c.settings.short_date_pattern;
  }
}

TEST(Date_text, WritesMonthNamesWhereThePatternAsksForThem) {
  Regional_date_settings settings{"d MMM yyyy", ":", false, true, "AM", "PM", false};
  const Local_date_time when{2024, 3, 7, 0, 0, 0};
  // Without names the month stays a number.
  EXPECT_EQ(Date_text(when, settings), "7 03 2024");
  // The index counts from zero, so 2 is March. Both lists are filled because the pattern set below
  // reads the long names.
  settings.short_month_names[2] = "Mar";
  settings.long_month_names[2] = "March";
  EXPECT_EQ(Date_text(when, settings), "7 Mar 2024");
  settings.short_date_pattern = "MMMM d, yyyy";
  EXPECT_EQ(Date_text(when, settings), "March 7, 2024");
}

TEST(Date_text_writer, WritesWhatDateTextWritesAcrossDaysAndSettings) {
  const Regional_date_settings settings[] = {French(), American(), Marker_first()};
  // Neighbouring times share a day, or differ in the day or the year alone, and one day comes back
  // after another. A date text wrongly carried over from the call before would show.
  const Local_date_time times[] = {{2024, 3, 7, 13, 5, 9},   {2024, 3, 7, 0, 0, 0},
                                   {2024, 3, 7, 23, 59, 59}, {2024, 3, 8, 9, 0, 0},
                                   {2024, 3, 7, 9, 0, 0},    {2023, 3, 7, 9, 0, 0},
                                   {2024, 4, 7, 9, 0, 0},    {2024, 4, 7, 0, 0, 0}};
  // One writer for every settings in turn, as for a run after another with new settings.
  Date_text_writer writer;
  for (const auto& setting : settings) {
    for (const auto& when : times) {
      // The prefix shows that `Append` adds to the line and leaves what it already holds.
      std::string line = "x ";
      writer.Append(line, when, setting);
      EXPECT_EQ(line, "x " + Date_text(when, setting)) << setting.short_date_pattern;
    }
  }
}

}  // namespace
}  // namespace sorvane
