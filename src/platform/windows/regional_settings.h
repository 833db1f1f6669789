#pragma once

#include <string>
#include <string_view>

#include "listing/date_text.h"
#include "platform/regional_settings.h"

namespace sorvane {

// The date settings of a Windows locale, by name ("fr-FR", "en-US"); an empty name is the
// user's locale. GetLocaleInfoEx gives the short date picture, the time format, the AM/PM
// texts and the month names; a locale the system does not know keeps the French defaults.
Regional_date_settings Regional_date_settings_of_locale(const std::wstring& locale_name);

// Reads a Windows time format ("HH:mm:ss", "h:mm:ss tt", "tt h:mm:ss") into the settings:
// the separator between hours and minutes, the 12-hour clock ("h" with "t" or "tt"), the hours'
// leading zero and where the AM/PM text stands. Text in single quotes is literal.
void Apply_time_format(std::string_view format, Regional_date_settings& settings);

}  // namespace sorvane
