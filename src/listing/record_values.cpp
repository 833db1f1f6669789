/*
 * Turns raw values into the text that a record listing holds, each function appending to the
 * caller's string so that one buffer can gather a whole record. Numbers and dates share one
 * zero-padding helper. Names are decoded a character at a time, either to test them or to replace
 * their bad bytes, and base64 keeps the exact bytes.
 */
#include "listing/record_values.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

// A number in decimal with at least `digits` digits.
void Append_padded(std::string& out, long long value, int digits) {
  // A 64-bit value takes at most 20 characters with its sign, so the conversion cannot run out of
  // room and its error code needs no check.
  std::array<char, 24> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  const auto length = static_cast<int>(end - text.data());
  // The zeros go before the whole text, sign included, so padding suits only values that are not
  // negative: -5 in four digits would give "00-5".
  if (length < digits) out.append(static_cast<std::size_t>(digits - length), '0');
  out.append(text.data(), end);
}

constexpr std::string_view Replacement_character = "\xEF\xBF\xBD";

}  // namespace

void Append_decimal(std::string& out, std::int64_t value) {
  Append_padded(out, value, 1);
}

void Append_iso_date_time(std::string& out, const Local_date_time& when, int utc_offset_minutes) {
  Append_padded(out, when.year, 4);
  const std::pair<char, int> fields[] = {
      {'-', when.month}, {'-', when.day}, {'T', when.hour}, {':', when.minute}, {':', when.second}};
  for (const auto& [separator, value] : fields) {
    out += separator;
    Append_padded(out, value, 2);
  }
  out += utc_offset_minutes < 0 ? '-' : '+';
  // The sign is already written, so hours and minutes come from the absolute value: -90 gives
  // "-01:30", where dividing -90 itself would put a minus in both parts.
  const int offset = std::abs(utc_offset_minutes);
  Append_padded(out, offset / 60, 2);
  out += ':';
  Append_padded(out, offset % 60, 2);
}

bool Is_valid_utf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const auto character = Decode_utf8(text, position);
    if (Is_invalid_byte_character(character.value)) return false;
    position += character.length;
  }
  return true;
}

void Append_valid_utf8(std::string& out, std::string_view text) {
  std::size_t run = 0;  // the start of the well-formed bytes not yet copied
  for (std::size_t position = 0; position < text.size();) {
    const auto character = Decode_utf8(text, position);
    if (Is_invalid_byte_character(character.value)) {
      out.append(text.substr(run, position - run));
      out += Replacement_character;
      // The next run starts just past the one byte replaced.
      run = position + 1;
    }
    position += character.length;
  }
  out.append(text.substr(run));
}

void Append_base64(std::string& out, std::string_view bytes) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  // Through unsigned char, since a plain char may be signed and a byte from 0x80 up would then
  // fill the group's high bits with ones.
  const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    for (const int shift : {18, 12, 6, 0}) out += alphabet[(group >> shift) & 0x3F];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  // One or two bytes are left, and the missing ones count as zero bits: the single byte 0x4D gives
  // "TQ==".
  const unsigned group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
  out += alphabet[(group >> 18) & 0x3F];
  out += alphabet[(group >> 12) & 0x3F];
  out += left == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
  out += '=';
}

}  // namespace sorvane
