#include "platform/folder_path.h"

#include "platform/windows/folder_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

bool Is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The length of the root that a full path begins with: "C:\" or "\\server\share\".
std::size_t Root_length(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && Is_separator(path[2])) return 3;
  if (path.size() >= 2 && Is_separator(path[0]) && Is_separator(path[1])) {
    std::size_t end = path.find_first_of(L"\\/", 2);
    if (end != std::wstring::npos) end = path.find_first_of(L"\\/", end + 1);
    return end == std::wstring::npos ? path.size() : end + 1;
  }
  return 0;
}

// The length of the root at the start of a UTF-8 `folder`: "C:\", "C:" or "\\server\share",
// without the separator after a share; 0 for none.
std::size_t Narrow_root_length(std::string_view folder) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (folder.size() >= 2 && folder[1] == ':') return folder.size() >= 3 ? 3 : 2;
  if (folder.size() >= 2 && separator(folder[0]) && separator(folder[1])) {
    const std::size_t server_end = folder.find_first_of("\\/", 2);
    if (server_end == std::string_view::npos) return folder.size();
    const std::size_t share_end = folder.find_first_of("\\/", server_end + 1);
    return share_end == std::string_view::npos ? folder.size() : share_end;
  }
  return 0;
}

char Lower_case_letter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Same_drive(wchar_t a, wchar_t b) {
  return (a | 0x20) == (b | 0x20);
}

// The folder as a full path, the relative forms taken against `current`: "x" and "" in it,
// "\x" on its drive's root, "C:x" in it when it is on drive C. "C:x" on another drive is
// left to the system, which alone knows that drive's current folder.
std::wstring Against_current_folder(const std::wstring& path, const std::wstring& current) {
  if (path.empty()) return current;
  const bool from_a_root = Is_separator(path[0]);
  if (from_a_root && path.size() >= 2 && Is_separator(path[1])) return path;  // \\server\share
  const bool on_a_drive = path.size() >= 2 && path[1] == L':';
  if (on_a_drive && path.size() >= 3 && Is_separator(path[2])) return path;  // C:\x
  if (from_a_root) {
    std::wstring root = current.substr(0, Root_length(current));
    while (!root.empty() && Is_separator(root.back())) root.pop_back();
    return root + path;
  }
  if (on_a_drive) {
    if (current.size() < 2 || current[1] != L':' || !Same_drive(path[0], current[0])) return path;
    return current + L"\\" + path.substr(2);
  }
  return current + L"\\" + path;
}

}  // namespace

bool Is_absolute_folder(std::string_view folder) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  const bool share = folder.size() >= 2 && separator(folder[0]) && separator(folder[1]);
  const bool drive_root = folder.size() >= 3 && folder[1] == ':' && separator(folder[2]);
  return share || drive_root;
}

std::string Folded_directory(std::string_view folder, std::string_view current_folder) {
  const std::wstring path = Against_current_folder(Wide(folder), Wide(current_folder));
  // GetFullPathNameW folds "." and "..", turns "/" into "\" and joins repeated separators, on
  // the text alone, as the system reads the path when it opens it.
  std::wstring full(path.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return std::string(folder);  // the search will say what is wrong with it
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  // No trailing separator but at a drive's root, which is "C:\"; a share's root is
  // "\\server\share".
  const std::size_t root = Root_length(full);
  while (full.size() > root && Is_separator(full.back())) full.pop_back();
  if (root > 3 && full.size() == root && Is_separator(full.back())) full.pop_back();
  return Utf8(full);
}

std::string Drive_root_of_folder(std::string_view folder) {
  const std::size_t length = Narrow_root_length(folder);
  if (length == 0) return std::string(folder);
  std::string root(folder.substr(0, length));
  if (root.size() >= 2 && root[1] == ':') {
    root[0] = Lower_case_letter(root[0]);
    root.resize(2);
    root += '\\';
  }
  return root;
}

std::string With_drive_root_of_tree(std::string_view folder) {
  std::string tree_folder(folder);
  if (tree_folder.size() >= 2 && tree_folder[1] == ':') {
    tree_folder[0] = Lower_case_letter(tree_folder[0]);
    if (tree_folder.size() == 2) tree_folder += '\\';
  }
  return tree_folder;
}

}  // namespace sorvane
