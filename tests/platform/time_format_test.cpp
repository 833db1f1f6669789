#include "platform/time_format.h"

#include <gtest/gtest.h>

#include "listing/date_text.h"

namespace sorvane {
namespace {

TEST(Time_format, ReadsTheTimeFormatsOfQtAndOfWindows) {
  struct Case {
    const char* format;
    Time_picture picture;
    const char* separator;
    bool twelve_hour_clock;
    bool hours_leading_zero;
    bool marker_before_time;
  };
  constexpr auto Qt = Time_picture::Qt;
  constexpr auto Windows = Time_picture::Windows;
  const Case cases[] = {
      {"HH:mm", Qt, ":", false, true, false},
      {"HH:mm:ss", Windows, ":", false, true, false},
      {"h:mm AP", Qt, ":", true, false, false},
      {"h:mm:ss tt", Windows, ":", true, false, false},
      {"AP h:mm", Qt, ":", true, false, true},
      {"ap hh:mm", Qt, ":", true, true, true},
      {"tt hh:mm:ss", Windows, ":", true, true, true},
      {"t h:mm", Windows, ":", true, false, true},
      {"H.mm", Qt, ".", false, false, false},
      {"H.mm.ss", Windows, ".", false, false, false},
      // "H" counts to 23 even beside an AM/PM text.
      {"H:mm AP", Qt, ":", false, false, false},
      {"H:mm:ss tt", Windows, ":", false, false, false},
      // Each picture's AM/PM letter is plain text in the other's.
      {"h:mm t", Qt, ":", false, false, false},
      {"h:mm:ss AP", Windows, ":", false, false, false},
      // A unit word between hours and minutes, quoted or not, is no separator: "14 h 07 h 09"
      // would read as nonsense, so the default stays.
      {"HH 'h' mm", Qt, ":", false, true, false},
      {"HH' h 'mm", Windows, ":", false, true, false},
      {"HH'h'mm", Windows, ":", false, true, false},
      {"HH u mm", Windows, ":", false, true, false},
      {"ཆུ་ཚོད་ h སྐར་མ་ mm AP", Qt, ":", true, false, false},
      // Punctuation and spaces are, no-break ones included.
      {"HH\u00A0mm", Qt, "\u00A0", false, true, false},
      {"H\u202F:\u202Fmm", Windows, "\u202F:\u202F", false, false, false},
      // Quoted text elsewhere is no field; a doubled quote is a quote.
      {"H:mm 'ч'.", Qt, ":", false, false, false},
      {"'h''s 'H-mm", Windows, "-", false, false, false},
      {"Bh:mm", Qt, ":", false, false, false},
      // Without hours nothing changes.
      {"mm:ss", Qt, ":", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Regional_date_settings settings;
    Apply_time_format(c.format, c.picture, settings);
    EXPECT_EQ(settings.time_separator, c.separator);
    EXPECT_EQ(settings.twelve_hour_clock, c.twelve_hour_clock);
    EXPECT_EQ(settings.hours_leading_zero, c.hours_leading_zero);
    EXPECT_EQ(settings.marker_before_time, c.marker_before_time);
  }
}

}  // namespace
}  // namespace sorvane
