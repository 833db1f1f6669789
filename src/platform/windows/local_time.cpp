/*
 * Converts file times to local time in whole seconds, with the offset from UTC in minutes. Convert
 * drops the fraction of a second and hands the day cache a callback that does a real conversion:
 * Convert_seconds applies the rules of the moment's year, then Offset_minutes derives the offset
 * from the result. The zone is read once, at construction, and the rules of the year last met are
 * kept between calls, so a conversion can change the object's state.
 */
#include "platform/windows/local_time.h"

namespace sorvane {

namespace {

constexpr std::uint64_t Ticks_per_second = 10'000'000;

FILETIME File_time_of_seconds(std::int64_t seconds) {
  const auto ticks = static_cast<std::uint64_t>(seconds) * Ticks_per_second;
  // FILETIME holds the low half first.
  return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

Local_time_converter::Local_time_converter() {
  if (::GetDynamicTimeZoneInformation(&zone_) == TIME_ZONE_ID_INVALID) zone_ = {};
}

const TIME_ZONE_INFORMATION& Local_time_converter::Rules_of_year(WORD year) {
  // The initial 0 matches no year, since file times start in 1601, so the first call fetches the
  // rules.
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
  // The order matters: the first call fills utc.wYear, by which the second picks its rules.
  if (!::FileTimeToSystemTime(&utc_file_time, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(&Rules_of_year(utc.wYear), &utc, &here)) {
    return false;
  }
  local = {here.wYear, here.wMonth, here.wDay, here.wHour, here.wMinute, here.wSecond};
  return true;
}

std::optional<Local_date_time> Local_time_converter::Convert(std::uint64_t file_time,
                                                             int& utc_offset_minutes) {
  const auto seconds = static_cast<std::int64_t>(file_time / Ticks_per_second);
  return days_.Convert(
      seconds,
      [this](std::int64_t at, Local_date_time& local, int& offset_minutes) {
        if (!Convert_seconds(at, local)) return false;
        offset_minutes = Offset_minutes(at, local);
        return true;
      },
      utc_offset_minutes);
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
  // Noon UTC shown as 14:00 gives 7200 / 60 = 120; a zone behind UTC gives a negative number.
  return static_cast<int>((local_seconds - seconds) / 60);
}

}  // namespace sorvane
