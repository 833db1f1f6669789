#include "platform/windows/system_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

// Room left under MAX_PATH for what the callers append: "\*" for a search, a temporary name
// beside a listing file.
constexpr std::size_t Short_path_limit = MAX_PATH - 40;

std::wstring Full_path(const std::wstring& path) {
  std::wstring full(path.size() + 16, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;  // the call that uses it will say what is wrong
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

}  // namespace

std::wstring System_path(std::string_view path) {
  std::wstring wide = Wide(path);
  if (wide.size() < Short_path_limit || wide.starts_with(L"\\\\?\\")) return wide;
  const std::wstring full = Full_path(wide);
  if (full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace sorvane
