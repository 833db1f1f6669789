#pragma once

#include <QLocale>

#include "listing/date_text.h"
#include "platform/regional_settings.h"

namespace sorvane {

// The date settings of a locale: its short date format, and what its short time format says of
// the time separator, the 12-hour clock, the hours' leading zero and the AM/PM text.
Regional_date_settings Regional_date_settings_of(const QLocale& locale);

}  // namespace sorvane
