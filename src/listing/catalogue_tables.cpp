/*
 * Turns numbers, texts and dates into the forms that the catalogue's streams hold. The appenders
 * add to the end of the caller's string, so values stand in call order.
 */
#include "listing/catalogue_tables.h"

#include "listing/record_values.h"

namespace sorvane {

void Append_varint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    // The high bit says that more bytes follow: 300 gives AC 02.
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

void Append_catalogue_text(std::string& out, std::string_view text) {
  std::string valid;
  Append_valid_utf8(valid, text);
  static constexpr std::string_view hex = "0123456789abcdef";
  for (const char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, so that one in the output always begins an escape.
    if (byte < 0x20 || byte == 0x7F || c == '<' || c == '\\') {
      out += '\\';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '\n';
}

std::int64_t Local_seconds(const Local_date_time& when) {
  // The days from the civil date, proleptic Gregorian (H. Hinnant's days_from_civil).
  const std::int64_t month = when.month;
  const std::int64_t year = std::int64_t{when.year} - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are moved down first: year -1 falls in era
  // -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Years are counted from March, which puts the leap day last: 1 March is day 0.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + when.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const std::int64_t days = era * 146097 + day_of_era - 719468;
  return days * 86400 + std::int64_t{when.hour} * 3600 + std::int64_t{when.minute} * 60 +
         when.second;
}

}  // namespace sorvane
