/*
 * The arithmetic behind Convert, which asks In_kept_day first and, on a miss, has Day_start and
 * Keep_day settle whether the new day can answer later calls.
 */
#include "platform/local_day_cache.h"

namespace sorvane {

bool Local_day_cache::In_kept_day(std::int64_t seconds, Local_date_time& local) const {
  if (!have_day_ || seconds < day_start_ || seconds - day_start_ >= Seconds_per_day) return false;
  // Between 0 and 86399 here, so it fits an int; 5025 splits into 1:23:45.
  const auto in_day = static_cast<int>(seconds - day_start_);
  local = day_;
  local.hour = in_day / 3600;
  local.minute = in_day / 60 % 60;
  local.second = in_day % 60;
  return true;
}

std::int64_t Local_day_cache::Day_start(std::int64_t seconds, const Local_date_time& local) {
  // Where the clocks changed since midnight the result is not midnight, and Keep_day then refuses
  // it.
  return seconds - (local.hour * 3600 + local.minute * 60 + local.second);
}

bool Local_day_cache::Keep_day(std::int64_t start, const Local_date_time& local,
                               const Local_date_time& at_start, const Local_date_time& at_last) {
  const Local_date_time midnight{local.year, local.month, local.day, 0, 0, 0};
  const Local_date_time last_second{local.year, local.month, local.day, 23, 59, 59};
  if (at_start != midnight || at_last != last_second) return false;
  day_ = midnight;
  day_start_ = start;
  return true;
}

}  // namespace sorvane
