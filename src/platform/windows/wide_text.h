#pragma once

#include <string>
#include <string_view>

#include "names/utf16_text.h"

namespace sorvane {

// UTF-8 text as the wide strings of the Windows calls, and back. wchar_t is the system's UTF-16
// unit on Windows, so the two views share their bytes.
inline std::wstring Wide(std::string_view utf8) {
  const std::u16string text = Utf16_of_utf8(utf8);
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

inline std::string Utf8(std::wstring_view wide) {
  return Utf8_of_utf16({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}

}  // namespace sorvane
