#include "platform/libraries/qt_regional_settings.h"

#include <QString>

#include "platform/time_format.h"

namespace sorvane {

Regional_date_settings Regional_date_settings_of(const QLocale& locale) {
  Regional_date_settings settings;
  // The C locale is no regional setting at all (a scheduled job, LANG unset): Sorvane's own
  // French settings apply rather than Qt's English month names inside French lines.
  if (locale.language() == QLocale::C) return settings;
  settings.short_date_pattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
  settings.am_text = locale.amText().toStdString();
  for (int month = 1; month <= 12; ++month) {
    settings.short_month_names[month - 1] =
        locale.monthName(month, QLocale::ShortFormat).toStdString();
    settings.long_month_names[month - 1] =
        locale.monthName(month, QLocale::LongFormat).toStdString();
  }
  settings.pm_text = locale.pmText().toStdString();

  Apply_time_format(locale.timeFormat(QLocale::ShortFormat).toStdString(), Time_picture::Qt,
                    settings);
  return settings;
}

// The user's settings: QLocale::system(), which follows LC_ALL, then LC_TIME, then LANG.
Regional_date_settings System_regional_date_settings() {
  return Regional_date_settings_of(QLocale::system());
}

}  // namespace sorvane
