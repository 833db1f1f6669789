/*
 * Builds a date text at the end of the caller's string: the short date by walking the regional
 * pattern run by run, then the time of day unless it is exactly midnight. The writer keeps the
 * short date it made last and makes it again only when the day or the settings object changes. It
 * shares its two steps with the one-off functions, so both ways give the same text.
 */
#include "listing/date_text.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace sorvane {

namespace {

// The listing lines of a large folder make one date text each: the parts are appended to the
// line in place rather than made as strings of their own.
void Append_number(std::string& out, int value) {
  // Sixteen characters hold any 32-bit int with its sign, so the conversion's error code needs no
  // check.
  std::array<char, 16> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

// Pads 0 to 9 only; a negative or longer number is written as it stands.
void Append_two_digits(std::string& out, int value) {
  if (value >= 0 && value < 10) out += '0';
  Append_number(out, value);
}

void Append_month(std::string& out, std::size_t run, const Local_date_time& when,
                  const Regional_date_settings& settings) {
  // The range check guards the index into the names. A month out of range or without a name falls
  // through to the number, so MMM gives 03 for a nameless March.
  if (run >= 3 && when.month >= 1 && when.month <= 12) {
    const auto& names = run == 3 ? settings.short_month_names : settings.long_month_names;
    if (!names[when.month - 1].empty()) {
      out += names[when.month - 1];
      return;
    }
  }
  if (run >= 2) {
    Append_two_digits(out, when.month);
  } else {
    Append_number(out, when.month);
  }
}

// Appends what a run of one pattern letter stands for; false for a letter that is no field.
bool Append_field(std::string& out, char letter, std::size_t run, const Local_date_time& when,
                  const Regional_date_settings& settings) {
  switch (letter) {
    case 'd':
      if (run >= 2) {
        Append_two_digits(out, when.day);
      } else {
        Append_number(out, when.day);
      }
      return true;
    case 'M':
      Append_month(out, run, when, settings);
      return true;
    case 'y':
      // Three letters or more give the whole year, unpadded.
      if (run >= 3) {
        Append_number(out, when.year);
      } else {
        // The remainder of a negative year is negative, so 100 is added and the remainder taken
        // again: 2005 gives 05, -1 gives 99.
        Append_two_digits(out, ((when.year % 100) + 100) % 100);
      }
      return true;
    default:
      return false;
  }
}

void Append_short_date(std::string& out, const Local_date_time& when,
                       const Regional_date_settings& settings) {
  const std::string& pattern = settings.short_date_pattern;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      // Quoted text is taken literally; two quotes in a row stand for one quote.
      const std::size_t close = pattern.find('\'', i + 1);
      if (close == i + 1) {
        out += '\'';
        i += 2;
        continue;
      }
      // A quote that is never closed takes the rest of the pattern literally; i then passes the
      // end and stops the loop.
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      out.append(pattern, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    // Letters that are no field, and separators, are copied for the whole run, so dd/MM/yyyy gives
    // 05/03/2024 for 5 March 2024.
    if (!Append_field(out, c, run, when, settings)) out.append(run, c);
    i += run;
  }
}

void Append_time_of_day(std::string& out, const Local_date_time& when,
                        const Regional_date_settings& settings) {
  const std::string& marker = when.hour < 12 ? settings.am_text : settings.pm_text;
  if (settings.twelve_hour_clock && settings.marker_before_time) {
    out += marker;
    out += ' ';
  }
  int hours = when.hour;
  if (settings.twelve_hour_clock) {
    // Hours 0 and 12 both show as 12, told apart by the marker, which is chosen from the 24-hour
    // value; 13 shows as 1.
    hours %= 12;
    if (hours == 0) hours = 12;
  }
  if (settings.hours_leading_zero) {
    Append_two_digits(out, hours);
  } else {
    Append_number(out, hours);
  }
  out += settings.time_separator;
  Append_two_digits(out, when.minute);
  out += settings.time_separator;
  Append_two_digits(out, when.second);
  if (settings.twelve_hour_clock && !settings.marker_before_time) {
    out += ' ';
    out += marker;
  }
}

void Append_time_unless_midnight(std::string& out, const Local_date_time& when,
                                 const Regional_date_settings& settings) {
  // The space belongs to the time, so a midnight date ends without a trailing one.
  if (when.hour != 0 || when.minute != 0 || when.second != 0) {
    out += ' ';
    Append_time_of_day(out, when, settings);
  }
}

}  // namespace

void Append_date_text(std::string& out, const Local_date_time& when,
                      const Regional_date_settings& settings) {
  Append_short_date(out, when, settings);
  Append_time_unless_midnight(out, when, settings);
}

void Date_text_writer::Append(std::string& out, const Local_date_time& when,
                              const Regional_date_settings& settings) {
  // The time is zeroed so that two moments of one day compare equal.
  const Local_date_time day{when.year, when.month, when.day, 0, 0, 0};
  // Settings are compared by address, so a change made inside the same object would go unseen. The
  // null pointer at the start makes the first call build the date.
  if (settings_ != &settings || day != day_) {
    day_text_.clear();
    Append_short_date(day_text_, when, settings);
    settings_ = &settings;
    day_ = day;
  }
  out += day_text_;
  Append_time_unless_midnight(out, when, settings);
}

std::string Date_text(const Local_date_time& when, const Regional_date_settings& settings) {
  std::string text;
  Append_date_text(text, when, settings);
  return text;
}

}  // namespace sorvane
