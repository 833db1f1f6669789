/*
 * The current time from the system clock, split into local fields; a failed conversion gives
 * offset 0.
 */
#include "platform/clock.h"

#include <time.h>

namespace sorvane {

Local_date_time Local_time_now(int& utc_offset_minutes) {
  const time_t now = ::time(nullptr);
  struct tm fields {};
  utc_offset_minutes = 0;
  if (::localtime_r(&now, &fields) == nullptr) return {};
  utc_offset_minutes = static_cast<int>(fields.tm_gmtoff / 60);
  // tm counts years from 1900 and months from 0.
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
          fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

}  // namespace sorvane
