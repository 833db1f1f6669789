#include "platform/windows/local_time.h"

namespace sorvane {

namespace {

constexpr std::uint64_t Ticks_per_second = 10'000'000;

FILETIME File_time_of_seconds(std::int64_t seconds) {
  const auto ticks = static_cast<std::uint64_t>(seconds) * Ticks_per_second;
  return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

Local_time_converter::Local_time_converter() {
  if (::GetDynamicTimeZoneInformation(&zone_) == TIME_ZONE_ID_INVALID) zone_ = {};
}

const TIME_ZONE_INFORMATION& Local_time_converter::Rules_of_year(WORD year) {
  if (year != rules_year_) {
    if (!::GetTimeZoneInformationForYear(year, &zone_, &rules_)) {
      ::GetTimeZoneInformation(&rules_);
    }
    rules_year_ = year;
  }
  return rules_;
}

bool Local_time_converter::Convert_seconds(std::int64_t seconds, Local_date_time& local) {
  const FILETIME utc_file_time = File_time_of_seconds(seconds);
  SYSTEMTIME utc{};
  SYSTEMTIME here{};
  if (!::FileTimeToSystemTime(&utc_file_time, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(&Rules_of_year(utc.wYear), &utc, &here)) {
    return false;
  }
  local = {here.wYear, here.wMonth, here.wDay, here.wHour, here.wMinute, here.wSecond};
  return true;
}

Local_date_time Local_time_converter::Convert(std::uint64_t file_time, int& utc_offset_minutes) {
  const auto seconds = static_cast<std::int64_t>(file_time / Ticks_per_second);
  if (have_day_ && seconds >= day_start_ && seconds - day_start_ < Seconds_per_day) {
    const auto in_day = static_cast<int>(seconds - day_start_);
    Local_date_time local = day_;
    local.hour = in_day / 3600;
    local.minute = in_day / 60 % 60;
    local.second = in_day % 60;
    utc_offset_minutes = day_offset_minutes_;
    return local;
  }
  Local_date_time local{};
  utc_offset_minutes = 0;
  if (!Convert_seconds(seconds, local)) return {};
  utc_offset_minutes = Offset_minutes(seconds, local);
  Keep_day_of(seconds, local);
  return local;
}

int Local_time_converter::Offset_minutes(std::int64_t seconds, const Local_date_time& local) {
  // The local time read as if it were UTC, less the moment itself.
  SYSTEMTIME as_utc{};
  as_utc.wYear = static_cast<WORD>(local.year);
  as_utc.wMonth = static_cast<WORD>(local.month);
  as_utc.wDay = static_cast<WORD>(local.day);
  as_utc.wHour = static_cast<WORD>(local.hour);
  as_utc.wMinute = static_cast<WORD>(local.minute);
  as_utc.wSecond = static_cast<WORD>(local.second);
  FILETIME file_time{};
  if (!::SystemTimeToFileTime(&as_utc, &file_time)) return 0;
  const auto local_seconds = static_cast<std::int64_t>(
      ((std::uint64_t{file_time.dwHighDateTime} << 32) | file_time.dwLowDateTime) /
      Ticks_per_second);
  return static_cast<int>((local_seconds - seconds) / 60);
}

void Local_time_converter::Keep_day_of(std::int64_t seconds, const Local_date_time& local) {
  have_day_ = false;
  const std::int64_t start = seconds - (local.hour * 3600 + local.minute * 60 + local.second);
  Local_date_time at_start{};
  Local_date_time at_last{};
  if (!Convert_seconds(start, at_start) || !Convert_seconds(start + Seconds_per_day - 1, at_last)) {
    return;
  }
  const Local_date_time midnight{local.year, local.month, local.day, 0, 0, 0};
  const Local_date_time last_second{local.year, local.month, local.day, 23, 59, 59};
  if (at_start != midnight || at_last != last_second) return;
  day_ = midnight;
  day_offset_minutes_ = Offset_minutes(seconds, local);
  day_start_ = start;
  have_day_ = true;
}

}  // namespace sorvane
