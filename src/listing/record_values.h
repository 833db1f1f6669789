#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/search_entry.h"

namespace sorvane {

// The texts of the raw values that the CSV and JSON listings hold.

// A number in decimal, as a size in bytes or a duration in milliseconds.
void Append_decimal(std::string& out, std::int64_t value);

// A moment as ISO 8601 gives it, in local time with its offset from UTC:
// "2024-03-07T13:05:09+01:00". The year is one a listing shows (1 to 9999, see Shown_date),
// written in four digits: a date never begins with a sign, which a spreadsheet would read as
// the start of a formula.
void Append_iso_date_time(std::string& out, const Local_date_time& when, int utc_offset_minutes);

// Whether a name's bytes are well-formed UTF-8 throughout.
bool Is_valid_utf8(std::string_view text);

// Appends the text with each byte that is no part of well-formed UTF-8 written as U+FFFD, the
// replacement character, so that the result is valid UTF-8 however the name was written.
void Append_valid_utf8(std::string& out, std::string_view text);

// The bytes in base64 (RFC 4648, with its padding), for a name that only its bytes can give
// back exactly.
void Append_base64(std::string& out, std::string_view bytes);

}  // namespace sorvane
