#pragma once

#include <cstdint>
#include <optional>

#include "listing/search_entry.h"

namespace sorvane {

// Converting a file's time to local time looks up the zone's rules at every call, and the
// entries of a folder mostly fall on a few days. So the local day of the last conversion is
// kept, and a time within it is split into hours, minutes and seconds by arithmetic alone. A day
// is kept only when its midnight and its last second convert as midnight and 23:59:59 of that
// day, that is without a change of offset between them: the days on which the clocks change
// are converted second by second.
//
// The system's own conversion is given at each call, as a function of the seconds since the
// system's epoch (any epoch, UTC) that fills a Local_date_time and the offset from UTC in
// minutes, and returns false when it cannot convert (a time far beyond the years it knows); such
// a time is no date at all, at offset 0.
class Local_day_cache {
 public:
  template <typename To_local>
  std::optional<Local_date_time> Convert(std::int64_t seconds, To_local&& to_local,
                                         int& utc_offset_minutes) {
    Local_date_time local;
    if (In_kept_day(seconds, local)) {
      utc_offset_minutes = day_offset_minutes_;
      return local;
    }
    utc_offset_minutes = 0;
    if (!to_local(seconds, local, utc_offset_minutes)) {
      utc_offset_minutes = 0;
      return std::nullopt;
    }
    const std::int64_t start = Day_start(seconds, local);
    Local_date_time at_start;
    Local_date_time at_last;
    int start_offset = 0;
    int last_offset = 0;
    have_day_ = to_local(start, at_start, start_offset) &&
                to_local(start + Seconds_per_day - 1, at_last, last_offset) &&
                start_offset == utc_offset_minutes && last_offset == utc_offset_minutes &&
                Keep_day(start, local, at_start, at_last);
    if (have_day_) day_offset_minutes_ = utc_offset_minutes;
    return local;
  }

 private:
  static constexpr std::int64_t Seconds_per_day = 86400;

  bool In_kept_day(std::int64_t seconds, Local_date_time& local) const;
  static std::int64_t Day_start(std::int64_t seconds, const Local_date_time& local);
  bool Keep_day(std::int64_t start, const Local_date_time& local, const Local_date_time& at_start,
                const Local_date_time& at_last);

  bool have_day_ = false;
  std::int64_t day_start_ = 0;
  Local_date_time day_{};
  int day_offset_minutes_ = 0;
};

}  // namespace sorvane
