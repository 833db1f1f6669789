#include "platform/windows/registry_associations.h"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

struct Key_closer {
  void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using Open_key = std::unique_ptr<std::remove_pointer_t<HKEY>, Key_closer>;

Open_key Opened(HKEY parent, std::string_view name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(parent, Wide(name).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return Open_key(key);
}

// Windows itself writes most open commands as "%SystemRoot%\system32\NOTEPAD.EXE %1", with
// the variables to be filled in by whoever reads them.
std::optional<std::string> Expanded(const std::wstring& text) {
  std::wstring expanded(text.size() + 1, L'\0');
  for (;;) {
    const DWORD needed = ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(),
                                                     static_cast<DWORD>(expanded.size()));
    if (needed == 0) return std::nullopt;
    if (needed <= expanded.size()) {
      expanded.resize(needed - 1);  // less the closing zero
      return Utf8(expanded);
    }
    expanded.resize(needed);
  }
}

// A key's default value, when it is text; variables in an expandable value filled in.
std::optional<std::string> Default_value(HKEY key) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (::RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The stored text need not end in a zero; the buffer has one more unit that does.
  text.resize(bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (type == REG_EXPAND_SZ) return Expanded(text);
  return Utf8(text);
}

std::optional<Command_key> Command_key_of(HKEY file_type, std::string_view verb) {
  const Open_key key = Opened(file_type, "shell\\" + std::string(verb) + "\\command");
  if (!key) return std::nullopt;
  return Command_key{Default_value(key.get())};
}

}  // namespace

std::optional<std::string> Registry_association_registry::File_type_of_extension(
    std::string_view extension) {
  const Open_key key = Opened(HKEY_CLASSES_ROOT, extension);
  if (!key) return std::nullopt;
  return Default_value(key.get());
}

std::optional<File_type_commands> Registry_association_registry::Commands_of_file_type(
    std::string_view file_type) {
  const Open_key key = Opened(HKEY_CLASSES_ROOT, file_type);
  if (!key) return std::nullopt;
  return File_type_commands{Command_key_of(key.get(), "edit"), Command_key_of(key.get(), "open")};
}

}  // namespace sorvane
