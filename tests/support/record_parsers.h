#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane::testing {

// A JSON value as a strict reader sees it.
struct Json_value {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string text;  // a string's decoded UTF-8, or a number as written
  std::vector<Json_value> items;
  std::vector<std::pair<std::string, Json_value>> members;  // in the order written

  bool Is_null() const { return type == Type::Null; }
  // The member of that name; throws when there is none.
  const Json_value& operator[](std::string_view key) const;
  bool Has(std::string_view key) const;
  // A number that is a whole one; throws otherwise.
  std::int64_t Integer() const;
};

// Reads a whole JSON text by RFC 8259 and nothing more lenient: valid UTF-8, no control
// character in a string, no lone surrogate, no duplicate member, nothing after the value.
// Throws std::runtime_error telling where the text goes wrong.
Json_value Parse_json(std::string_view text);

// The rows of a CSV text as RFC 4180 reads it, with any of `separators` between fields (";"
// as Sorvane writes them; ",;\t" as LibreOffice Calc's own import of a .csv splits them): every
// row ends in CR LF, a quoted field may hold anything with its quotes doubled, an unquoted one
// no quote. Throws std::runtime_error telling where the text goes wrong.
std::vector<std::vector<std::string>> Parse_csv(std::string_view text,
                                                std::string_view separators = ";");

// The bytes that a base64 text (RFC 4648, padded) stands for; throws when it is not one.
std::string Base64_decoded(std::string_view text);

}  // namespace sorvane::testing
