#include "platform/time_format.h"

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

namespace {

// One piece of a time format: a run of one field letter, or literal text with its quotes taken
// off.
struct Format_piece {
  char field = 0;  // the field's letter; 0 for literal text
  std::size_t length = 0;
  std::string text;
  bool quoted = false;  // literal text that holds some quoted text
};

// Whether text can stand between the parts of a time: punctuation and spaces only, no-break
// ones included. A word (a letter of any script, a digit) cannot: "14 h 07 h 09" reads as
// nonsense.
bool Is_punctuation_and_spaces(std::string_view text) {
  while (!text.empty()) {
    if (text.starts_with("\u00A0") || text.starts_with("\u202F")) {
      text.remove_prefix(text.starts_with("\u00A0") ? 2 : 3);
      continue;
    }
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x20 || byte >= 0x7F || std::isalnum(byte)) return false;
    text.remove_prefix(1);
  }
  return true;
}

// The letters that are fields in each picture: every other character is literal text.
std::string_view Field_letters(Time_picture picture) {
  return picture == Time_picture::Qt ? "hHmszaAt" : "hHmst";
}

std::string_view Marker_letters(Time_picture picture) {
  return picture == Time_picture::Qt ? "aA" : "t";
}

// Quoted text from the quote at `start` to the next lone quote; "''" inside it is a quote.
// Returns where the text after it begins.
std::size_t Read_quoted(std::string_view format, std::size_t start, std::string& text) {
  std::size_t i = start + 1;
  for (; i < format.size(); ++i) {
    if (format[i] != '\'') {
      text += format[i];
    } else if (i + 1 < format.size() && format[i + 1] == '\'') {
      text += '\'';
      ++i;
    } else {
      return i + 1;
    }
  }
  return i;
}

std::vector<Format_piece> Pieces_of(std::string_view format, Time_picture picture) {
  const std::string_view fields = Field_letters(picture);
  std::vector<Format_piece> pieces;
  const auto literal = [&pieces]() -> Format_piece& {
    if (pieces.empty() || pieces.back().field != 0) pieces.push_back({});
    return pieces.back();
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'' && i + 1 < format.size() && format[i + 1] == '\'') {
      literal().text += '\'';
      i += 2;
    } else if (c == '\'') {
      Format_piece& piece = literal();
      piece.quoted = true;
      i = Read_quoted(format, i, piece.text);
    } else if (fields.find(c) != std::string_view::npos) {
      std::size_t end = i + 1;
      if (picture == Time_picture::Qt && (c == 'a' || c == 'A')) {
        if (end < format.size() && (format[end] == 'p' || format[end] == 'P')) ++end;
      } else {
        while (end < format.size() && format[end] == c) ++end;
      }
      pieces.push_back({c, end - i, {}, false});
      i = end;
    } else {
      literal().text += c;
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

// The text between two fields when it can stand between every two parts of a time: unquoted,
// not empty, punctuation and spaces only.
std::optional<std::string> Separator_between(const std::vector<Format_piece>& pieces,
                                             std::size_t first, std::size_t second) {
  std::string separator;
  for (std::size_t i = first + 1; i < second; ++i) {
    if (pieces[i].field != 0 || pieces[i].quoted) return std::nullopt;
    separator += pieces[i].text;
  }
  if (separator.empty() || !Is_punctuation_and_spaces(separator)) return std::nullopt;
  return separator;
}

}  // namespace

void Apply_time_format(std::string_view format, Time_picture picture,
                       Regional_date_settings& settings) {
  const std::vector<Format_piece> pieces = Pieces_of(format, picture);
  const auto hour = First_field(pieces, 0, "hH");
  if (!hour) return;
  settings.hours_leading_zero = pieces[*hour].length >= 2;
  if (const auto minute = First_field(pieces, *hour + 1, "m")) {
    if (const auto separator = Separator_between(pieces, *hour, *minute)) {
      settings.time_separator = *separator;
    }
  }
  const auto marker = First_field(pieces, 0, Marker_letters(picture));
  settings.twelve_hour_clock = marker.has_value() && pieces[*hour].field == 'h';
  settings.marker_before_time = settings.twelve_hour_clock && *marker < *hour;
}

}  // namespace sorvane
