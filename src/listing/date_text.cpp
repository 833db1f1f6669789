#include "listing/date_text.h"

#include <cstddef>

namespace sorvane {

namespace {

std::string Two_digits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

std::string Month_text(std::size_t run, const Local_date_time& when,
                       const Regional_date_settings& settings) {
  if (run >= 3 && when.month >= 1 && when.month <= 12) {
    const auto& names = run == 3 ? settings.short_month_names : settings.long_month_names;
    if (!names[when.month - 1].empty()) return names[when.month - 1];
  }
  return run >= 2 ? Two_digits(when.month) : std::to_string(when.month);
}

// Appends what a run of one pattern letter stands for; false for a letter that is no field.
bool Append_field(std::string& out, char letter, std::size_t run, const Local_date_time& when,
                  const Regional_date_settings& settings) {
  switch (letter) {
    case 'd':
      out += run >= 2 ? Two_digits(when.day) : std::to_string(when.day);
      return true;
    case 'M':
      out += Month_text(run, when, settings);
      return true;
    case 'y':
      out += run >= 3 ? std::to_string(when.year) : Two_digits(((when.year % 100) + 100) % 100);
      return true;
    default:
      return false;
  }
}

std::string Short_date(const Local_date_time& when, const Regional_date_settings& settings) {
  const std::string& pattern = settings.short_date_pattern;
  std::string out;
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
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      out.append(pattern, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (!Append_field(out, c, run, when, settings)) out.append(run, c);
    i += run;
  }
  return out;
}

std::string Time_of_day(const Local_date_time& when, const Regional_date_settings& settings) {
  int hours = when.hour;
  if (settings.twelve_hour_clock) {
    hours %= 12;
    if (hours == 0) hours = 12;
  }
  std::string time = settings.hours_leading_zero ? Two_digits(hours) : std::to_string(hours);
  time += settings.time_separator + Two_digits(when.minute) + settings.time_separator +
          Two_digits(when.second);
  if (!settings.twelve_hour_clock) return time;
  const std::string& marker = when.hour < 12 ? settings.am_text : settings.pm_text;
  return settings.marker_before_time ? marker + " " + time : time + " " + marker;
}

}  // namespace

std::string Date_text(const Local_date_time& when, const Regional_date_settings& settings) {
  std::string text = Short_date(when, settings);
  if (when.hour != 0 || when.minute != 0 || when.second != 0) {
    text += ' ';
    text += Time_of_day(when, settings);
  }
  return text;
}

}  // namespace sorvane
