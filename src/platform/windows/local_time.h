#pragma once

#include <windows.h>

#include <cstdint>

#include "listing/search_entry.h"

namespace sorvane {

// Turns the file times of the system (UTC, in 100 ns units since 1601) into local time to the
// second, with the offset that held on that date: a summer file reads in summer time even in
// winter, as on Linux. FileTimeToLocalFileTime would apply today's offset to every date.
//
// The zone's rules are looked up once per day met: the entries of a folder mostly fall on a
// few days, and a time within a day already converted is split by arithmetic alone. A day is
// kept only when its midnight and its last second convert with no change of offset between
// them, so the days on which the clocks change are converted second by second.
class Local_time_converter {
 public:
  Local_time_converter();
  // The local time, and how far it was ahead of UTC then, in minutes.
  Local_date_time Convert(std::uint64_t file_time, int& utc_offset_minutes);

 private:
  static constexpr std::int64_t Seconds_per_day = 86400;

  bool Convert_seconds(std::int64_t seconds, Local_date_time& local);
  // The offset from UTC of the local time `local` of the moment `seconds`.
  static int Offset_minutes(std::int64_t seconds, const Local_date_time& local);
  const TIME_ZONE_INFORMATION& Rules_of_year(WORD year);
  void Keep_day_of(std::int64_t seconds, const Local_date_time& local);

  DYNAMIC_TIME_ZONE_INFORMATION zone_{};  // the zone, read once
  // The zone's rules in the year last met: a zone's offsets and the days of its clock changes
  // differ from year to year.
  WORD rules_year_ = 0;
  TIME_ZONE_INFORMATION rules_{};
  bool have_day_ = false;
  std::int64_t day_start_ = 0;  // seconds since 1601, UTC
  Local_date_time day_{};
  int day_offset_minutes_ = 0;
};

}  // namespace sorvane
