#include "platform/windows/drives.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace sorvane {

std::vector<Drive_item> Drive_menu_items(const std::vector<Drive_root>& drives) {
  std::vector<Drive_root> sorted = drives;
  std::sort(sorted.begin(), sorted.end(),
            [](const Drive_root& a, const Drive_root& b) { return a.letter < b.letter; });
  std::vector<Drive_item> items;
  for (const Drive_root& drive : sorted) {
    if (drive.type != Drive_type::Removable && drive.type != Drive_type::Fixed &&
        drive.type != Drive_type::Remote) {
      continue;
    }
    items.push_back({std::string(1, drive.letter) + ":\\", drive.letter - 'a'});
  }
  return items;
}

std::vector<Drive_root> System_drives() {
  std::vector<Drive_root> drives;
  wchar_t roots[26 * 4 + 1] = {};
  const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots)), roots);
  if (length == 0 || length > std::size(roots)) return drives;
  // "C:\", "D:\"... each ended by a zero, the whole list by another.
  for (const wchar_t* root = roots; *root != L'\0'; root += wcslen(root) + 1) {
    const wchar_t letter = *root | 0x20;
    if (letter < L'a' || letter > L'z') continue;
    drives.push_back({static_cast<char>(letter), static_cast<Drive_type>(::GetDriveTypeW(root))});
  }
  return drives;
}

}  // namespace sorvane
