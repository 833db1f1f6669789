#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// Names are the file system's bytes and need not be valid UTF-8. Each byte that does not belong
// to a well-formed sequence counts as one character of its own, numbered above Unicode's range so
// that it can never equal a real code point (a stray 0xE9 is not "é").
inline constexpr char32_t Invalid_byte_base = 0x110000;

inline constexpr bool Is_invalid_byte_character(char32_t c) {
  return c >= Invalid_byte_base;
}

struct Decoded_character {
  char32_t value;
  std::size_t length;  // bytes taken from the text, at least 1
};

// Decodes the character that starts at `pos` (pos < text.size()). Overlong forms, surrogates
// and values above U+10FFFF are not well formed.
inline Decoded_character Decode_utf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  const Decoded_character invalid{Invalid_byte_base + lead, 1};
  std::size_t length = 0;
  unsigned char low = 0x80;  // the well-formed range of the second byte
  unsigned char high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return invalid;
  }
  if (text.size() - pos < length) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return invalid;
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length};
}

// Appends a character as Decode_utf8 numbers it: a code point as UTF-8, an invalid byte as itself.
inline void Append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (Is_invalid_byte_character(c)) {
    out.push_back(static_cast<char>(c - Invalid_byte_base));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace sorvane
