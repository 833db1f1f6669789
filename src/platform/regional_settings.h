#pragma once

#include "listing/date_text.h"

namespace sorvane {

// The user's regional settings for date texts, as the system keeps them: on Linux the locale
// of the environment (LC_ALL, LC_TIME, LANG), on Windows the user's locale.
Regional_date_settings System_regional_date_settings();

}  // namespace sorvane
