#pragma once

#include <array>
#include <string>

#include "listing/search_entry.h"

namespace sorvane {

// The user's regional settings that shape a date text, read by the platform from the locale.
struct Regional_date_settings {
  // The short date format as a pattern: d, dd (day), M, MM, MMM, MMMM (month), yy, yyyy
  // (year), text in single quotes taken literally ('' is a quote); every other character
  // stands for itself.
  std::string short_date_pattern = "dd/MM/yyyy";
  std::string time_separator = ":";
  bool twelve_hour_clock = false;
  bool hours_leading_zero = true;
  std::string am_text = "AM";
  std::string pm_text = "PM";
  // Where the AM/PM text stands before the time ("AM 9:05:00") rather than after it.
  bool marker_before_time = false;
  // The month names for MMM and MMMM, January first; where a name is missing the month is
  // written as a number.
  std::array<std::string, 12> short_month_names{};
  std::array<std::string, 12> long_month_names{};
};

// The date text of an entry: the short date, then unless the time is exactly midnight a space
// and the time with seconds (and the AM/PM text on a 12-hour clock).
std::string Date_text(const Local_date_time& when, const Regional_date_settings& settings);
void Append_date_text(std::string& out, const Local_date_time& when,
                      const Regional_date_settings& settings);

// Appends the date texts of many entries in turn, as Append_date_text does. The entries of a
// folder mostly fall on a few days, so the short date of the last day is kept and only the time
// of day is made again. Settings given to a writer must not change while it is in use.
class Date_text_writer {
 public:
  void Append(std::string& out, const Local_date_time& when,
              const Regional_date_settings& settings);

 private:
  const Regional_date_settings* settings_ = nullptr;
  Local_date_time day_{};
  std::string day_text_;
};

}  // namespace sorvane
