#include "platform/clock.h"

#include <windows.h>

#include <cstdint>

#include "platform/windows/local_time.h"

namespace sorvane {

Local_date_time Local_time_now(int& utc_offset_minutes) {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  Local_time_converter local_time;
  // Only a time past the year 30827 has no local time; the clock never reads one.
  return local_time
      .Convert(std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime, utc_offset_minutes)
      .value_or(Local_date_time{});
}

}  // namespace sorvane
