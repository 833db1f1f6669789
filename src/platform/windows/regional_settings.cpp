/*
 * Fills the date settings from a Windows locale, turning each text into UTF-8. Locale_text reports
 * a failed lookup as none, and the caller then keeps the default, or leaves a month name empty.
 */
#include "platform/windows/regional_settings.h"

#include <windows.h>

#include <cstddef>
#include <optional>

#include "platform/time_format.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

std::optional<std::string> Locale_text(const wchar_t* locale, LCTYPE type) {
  // The length counts the closing zero: dd/MM/yyyy gives 11, and 10 remain after the resize.
  const int length = ::GetLocaleInfoEx(locale, type, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  if (::GetLocaleInfoEx(locale, type, text.data(), length) <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(length - 1));  // the terminating zero
  return Utf8(text);
}

}  // namespace

Regional_date_settings Regional_date_settings_of_locale(const std::wstring& locale_name) {
  const wchar_t* locale = locale_name.empty() ? LOCALE_NAME_USER_DEFAULT : locale_name.c_str();
  Regional_date_settings settings;
  const auto short_date = Locale_text(locale, LOCALE_SSHORTDATE);
  // The short date is the test of the locale: without it nothing else is asked, and the defaults
  // stay unmixed.
  if (!short_date) return settings;
  settings.short_date_pattern = *short_date;
  settings.am_text = Locale_text(locale, LOCALE_S1159).value_or(settings.am_text);
  settings.pm_text = Locale_text(locale, LOCALE_S2359).value_or(settings.pm_text);
  for (LCTYPE month = 0; month < 12; ++month) {
    // The month constants are consecutive: January is + 0, December + 11.
    settings.short_month_names[month] =
        Locale_text(locale, LOCALE_SABBREVMONTHNAME1 + month).value_or("");
    settings.long_month_names[month] = Locale_text(locale, LOCALE_SMONTHNAME1 + month).value_or("");
  }
  if (const auto time_format = Locale_text(locale, LOCALE_STIMEFORMAT)) {
    Apply_time_format(*time_format, Time_picture::Windows, settings);
  }
  return settings;
}

Regional_date_settings System_regional_date_settings() {
  return Regional_date_settings_of_locale({});
}

}  // namespace sorvane
