#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "listing/search_entry.h"
#include "platform/local_day_cache.h"

namespace sorvane {

// Turns the file times of the system (UTC, in 100 ns units since 1601) into local time to the
// second, with the offset that held on that date: a summer file reads in summer time even in
// winter, as on Linux. FileTimeToLocalFileTime would apply today's offset to every date. The
// zone's rules are looked up once per day met (see Local_day_cache).
class Local_time_converter {
 public:
  Local_time_converter();
  // The local time, and how far it was ahead of UTC then, in minutes; none for a file time the
  // system cannot convert (from 2^63, past the year 30827).
  std::optional<Local_date_time> Convert(std::uint64_t file_time, int& utc_offset_minutes);

 private:
  bool Convert_seconds(std::int64_t seconds, Local_date_time& local);
  // The offset from UTC of the local time `local` of the moment `seconds`.
  static int Offset_minutes(std::int64_t seconds, const Local_date_time& local);
  const TIME_ZONE_INFORMATION& Rules_of_year(WORD year);

  DYNAMIC_TIME_ZONE_INFORMATION zone_{};  // the zone, read once
  // The zone's rules in the year last met: a zone's offsets and the days of its clock changes
  // differ from year to year.
  WORD rules_year_ = 0;
  TIME_ZONE_INFORMATION rules_{};
  Local_day_cache days_;
};

}  // namespace sorvane
