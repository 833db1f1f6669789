#pragma once

#include <string_view>

#include "listing/date_text.h"

namespace sorvane {

// The two pictures of a short time format that Sorvane reads. Both write hours as h (12-hour
// clock) or H (24-hour), minutes as m and seconds as s, and take text in single quotes
// literally ('' is a quote, inside quoted text too). They differ in their AM/PM field:
enum class Time_picture {
  Qt,       // QLocale's formats: "AP", "ap", "Ap", "aP" or the letter alone ("h:mm AP")
  Windows,  // GetLocaleInfoEx's LOCALE_STIMEFORMAT: "t" or "tt" ("h:mm:ss tt")
};

// Reads a short time format into the settings: the separator between hours and minutes, the
// 12-hour clock (h with an AM/PM field; H counts to 23 even beside one), the hours' leading
// zero and where the AM/PM text stands. Only text that can stand between every two parts of a
// time is a separator, unquoted punctuation and spaces: a locale that writes its hours with a
// unit word (fr_CA's "14 h 07", a quoted "h"; Dzongkha's word for minutes) keeps the settings'
// separator, since "14 h 07 h 09" would read as nonsense. A format without hours changes
// nothing.
void Apply_time_format(std::string_view format, Time_picture picture,
                       Regional_date_settings& settings);

}  // namespace sorvane
