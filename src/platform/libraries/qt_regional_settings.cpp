#include "platform/libraries/qt_regional_settings.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace sorvane {

namespace {

// One piece of a Qt time format: a field such as "hh" or "AP", or literal text with its quotes
// already taken off.
struct Format_piece {
  QChar field;  // the field's letter, null for literal text
  int length = 0;
  QString text;
  bool quoted = false;  // literal text that holds some quoted text
};

bool Is_time_field_letter(QChar c) {
  return QStringView(u"hHmszaAt").contains(c);
}

std::vector<Format_piece> Pieces_of(const QString& format) {
  std::vector<Format_piece> pieces;
  const auto literal = [&pieces]() -> QString& {
    if (pieces.empty() || !pieces.back().field.isNull()) pieces.push_back({});
    return pieces.back().text;
  };
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      if (i + 1 < format.size() && format[i + 1] == u'\'') {
        literal() += u'\'';
        i += 2;
        continue;
      }
      // Quoted text runs to the next lone quote; "''" inside it is a quote.
      QString& text = literal();
      pieces.back().quoted = true;
      for (++i; i < format.size(); ++i) {
        if (format[i] != u'\'') {
          text += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == u'\'') {
          text += u'\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else if (Is_time_field_letter(c)) {
      qsizetype end = i + 1;
      if (c == u'a' || c == u'A') {
        // "AP", "ap", "Ap", "aP", or the letter alone.
        if (end < format.size() && (format[end] == u'p' || format[end] == u'P')) ++end;
      } else {
        while (end < format.size() && format[end] == c) ++end;
      }
      pieces.push_back({c, static_cast<int>(end - i), {}});
      i = end;
    } else {
      literal() += c;
      ++i;
    }
  }
  return pieces;
}

std::optional<std::size_t> First_field(const std::vector<Format_piece>& pieces, std::size_t from,
                                       QStringView letters) {
  for (std::size_t i = from; i < pieces.size(); ++i) {
    if (!pieces[i].field.isNull() && letters.contains(pieces[i].field)) return i;
  }
  return std::nullopt;
}

// The text between two fields when it can stand between every two parts of a time. A locale
// that writes its hours with a unit word (fr_CA's "14 h 07", a quoted "h") has none: "14 h 07 h
// 09" would read as nonsense, so such a locale keeps the default separator.
std::optional<QString> Separator_between(const std::vector<Format_piece>& pieces, std::size_t first,
                                         std::size_t second) {
  QString separator;
  for (std::size_t i = first + 1; i < second; ++i) {
    if (!pieces[i].field.isNull() || pieces[i].quoted) return std::nullopt;
    separator += pieces[i].text;
  }
  const bool has_letter =
      std::any_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); });
  if (separator.isEmpty() || has_letter) return std::nullopt;
  return separator;
}

}  // namespace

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

  const std::vector<Format_piece> pieces = Pieces_of(locale.timeFormat(QLocale::ShortFormat));
  const auto hour = First_field(pieces, 0, u"hH");
  if (!hour) return settings;
  settings.hours_leading_zero = pieces[*hour].length >= 2;
  if (const auto minute = First_field(pieces, *hour + 1, u"m")) {
    if (const auto separator = Separator_between(pieces, *hour, *minute)) {
      settings.time_separator = separator->toStdString();
    }
  }
  // In Qt's formats "H" keeps counting to 23 even beside an AM/PM field; only "h" turns to a
  // 12-hour clock.
  const auto marker = First_field(pieces, 0, u"aA");
  settings.twelve_hour_clock = marker.has_value() && pieces[*hour].field == u'h';
  settings.marker_before_time = settings.twelve_hour_clock && *marker < *hour;
  return settings;
}

// The user's settings: QLocale::system(), which follows LC_ALL, then LC_TIME, then LANG.
Regional_date_settings System_regional_date_settings() {
  return Regional_date_settings_of(QLocale::system());
}

}  // namespace sorvane
