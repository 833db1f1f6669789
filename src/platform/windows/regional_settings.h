#pragma once

#include <string>

#include "listing/date_text.h"
#include "platform/regional_settings.h"

namespace sorvane {

// The date settings of a Windows locale, by name ("fr-FR", "en-US"); an empty name is the
// user's locale. GetLocaleInfoEx gives the short date picture, the time format, the AM/PM
// texts and the month names; a locale the system does not know keeps the French defaults.
Regional_date_settings Regional_date_settings_of_locale(const std::wstring& locale_name);

}  // namespace sorvane
