/*
 * Converts names between UTF-16 and UTF-8 so that lone surrogates survive the trip. Both
 * directions walk the text once and build a new string. Paired surrogates and ordinary characters
 * go through Append_utf8 and Decode_utf8, while Append_three_bytes writes a lone surrogate and
 * Surrogate_at reads it back.
 */
#include "names/utf16_text.h"

#include <cstddef>

#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

bool Is_high_surrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool Is_low_surrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

void Append_three_bytes(char32_t c, std::string& out) {
  out.push_back(static_cast<char>(0xE0 | (c >> 12)));
  out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The surrogate that a three-byte form ED A0..BF xx stands for, when one starts at `pos`;
// Decode_utf8 rightly refuses these, since UTF-8 has no surrogates.
char32_t Surrogate_at(std::string_view text, std::size_t pos) {
  // Zero can stand for "none", as a surrogate is at least 0xD800.
  if (text.size() - pos < 3) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  if (byte(0) != 0xED || byte(1) < 0xA0 || byte(1) > 0xBF || (byte(2) & 0xC0) != 0x80) return 0;
  // ED A0 80 gives 0xD000 | (0x20 << 6) = 0xD800.
  return 0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

}  // namespace

std::string Utf8_of_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (Is_high_surrogate(unit) && i + 1 < text.size() && Is_low_surrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      Append_utf8(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
      ++i;
    } else if (Is_high_surrogate(unit) || Is_low_surrogate(unit)) {
      Append_three_bytes(unit, out);
    } else {
      Append_utf8(unit, out);
    }
  }
  return out;
}

std::u16string Utf16_of_utf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // Asked before Decode_utf8, which would split these three bytes into three invalid ones.
    if (const char32_t surrogate = Surrogate_at(text, pos)) {
      out.push_back(static_cast<char16_t>(surrogate));
      pos += 3;
      continue;
    }
    const Decoded_character decoded = Decode_utf8(text, pos);
    pos += decoded.length;
    char32_t c = decoded.value;
    // Must come before the test below: invalid bytes are numbered from 0x110000 and would be split
    // into a surrogate pair.
    if (Is_invalid_byte_character(c)) c = 0xFFFD;
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace sorvane
