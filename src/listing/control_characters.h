#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// The bytes of the control character that begins at `at` in `text`: 1 for a C0 control (below
// 0x20) or DEL (0x7F), 2 for a C1 control (U+0080 to U+009F, written C2 80 to C2 9F in UTF-8;
// U+009B opens a terminal's escape sequence as ESC [ does), 0 for anything else. C2 is never a
// continuation byte, so a C2 followed by 80 to 9F is a whole character wherever it stands; a
// lone byte 80 to 9F is no character at all and is left to whatever keeps the name's bytes.
inline std::size_t Control_character_length(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) return 1;
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

// Appends a name, folder or message as a listing line or a report holds it: each control
// character, C0 or C1, which could break the line in two or drive the terminal that shows it,
// is written as "?". Every other byte is kept as it is, bytes that are no part of UTF-8
// included.
void Append_without_control_characters(std::string& out, std::string_view text);

}  // namespace sorvane
