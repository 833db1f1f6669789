#include "platform/windows/regional_settings.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

std::optional<std::string> Locale_text(const wchar_t* locale, LCTYPE type) {
  const int length = ::GetLocaleInfoEx(locale, type, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  if (::GetLocaleInfoEx(locale, type, text.data(), length) <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(length - 1));  // the terminating zero
  return Utf8(text);
}

// One piece of a time format: a run of one field letter, or literal text without its quotes.
struct Format_piece {
  char field = 0;  // 'h', 'H', 'm', 's', 't'; 0 for literal text
  std::size_t length = 0;
  std::string text;
};

std::vector<Format_piece> Pieces_of(std::string_view format) {
  std::vector<Format_piece> pieces;
  const auto literal = [&pieces]() -> std::string& {
    if (pieces.empty() || pieces.back().field != 0) pieces.push_back({});
    return pieces.back().text;
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'') {
      // Quoted text runs to the next quote; two quotes in a row stand for one.
      const std::size_t close = format.find('\'', i + 1);
      if (close == i + 1) {
        literal() += '\'';
        i += 2;
        continue;
      }
      const std::size_t end = close == std::string_view::npos ? format.size() : close;
      literal().append(format.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (std::string_view("hHmst").find(c) != std::string_view::npos) {
      std::size_t end = i + 1;
      while (end < format.size() && format[end] == c) ++end;
      pieces.push_back({c, end - i, {}});
      i = end;
    } else {
      literal() += c;
      ++i;
    }
  }
  return pieces;
}

std::optional<std::size_t> First_field(const std::vector<Format_piece>& pieces, std::size_t from,
                                       std::string_view letters) {
  for (std::size_t i = from; i < pieces.size(); ++i) {
    if (pieces[i].field != 0 && letters.find(pieces[i].field) != std::string_view::npos) return i;
  }
  return std::nullopt;
}

}  // namespace

void Apply_time_format(std::string_view format, Regional_date_settings& settings) {
  const std::vector<Format_piece> pieces = Pieces_of(format);
  const auto hour = First_field(pieces, 0, "hH");
  if (!hour) return;
  settings.hours_leading_zero = pieces[*hour].length >= 2;
  if (const auto minute = First_field(pieces, *hour + 1, "m")) {
    std::string separator;
    for (std::size_t i = *hour + 1; i < *minute; ++i) separator += pieces[i].text;
    settings.time_separator = separator;
  }
  // "H" counts to 23 even beside an AM/PM field; only "h" is a 12-hour clock.
  const auto marker = First_field(pieces, 0, "t");
  settings.twelve_hour_clock = marker.has_value() && pieces[*hour].field == 'h';
  settings.marker_before_time = settings.twelve_hour_clock && *marker < *hour;
}

Regional_date_settings Regional_date_settings_of_locale(const std::wstring& locale_name) {
  const wchar_t* locale = locale_name.empty() ? LOCALE_NAME_USER_DEFAULT : locale_name.c_str();
  Regional_date_settings settings;
  const auto short_date = Locale_text(locale, LOCALE_SSHORTDATE);
  if (!short_date) return settings;
  settings.short_date_pattern = *short_date;
  settings.am_text = Locale_text(locale, LOCALE_S1159).value_or(settings.am_text);
  settings.pm_text = Locale_text(locale, LOCALE_S2359).value_or(settings.pm_text);
  for (LCTYPE month = 0; month < 12; ++month) {
    settings.short_month_names[month] =
        Locale_text(locale, LOCALE_SABBREVMONTHNAME1 + month).value_or("");
    settings.long_month_names[month] = Locale_text(locale, LOCALE_SMONTHNAME1 + month).value_or("");
  }
  if (const auto time_format = Locale_text(locale, LOCALE_STIMEFORMAT)) {
    Apply_time_format(*time_format, settings);
  }
  return settings;
}

Regional_date_settings System_regional_date_settings() {
  return Regional_date_settings_of_locale({});
}

}  // namespace sorvane
