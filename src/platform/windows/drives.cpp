#include "platform/windows/drives.h"

#include <windows.h>

#include <string>

namespace sorvane {

std::vector<Drive> System_drives() {
  std::vector<Drive> drives;
  wchar_t roots[26 * 4 + 1] = {};
  const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots)), roots);
  if (length == 0 || length > std::size(roots)) return drives;
  // "C:\", "D:\"... each ended by a zero, the whole list by another.
  for (const wchar_t* root = roots; *root != L'\0'; root += wcslen(root) + 1) {
    const wchar_t letter = *root | 0x20;
    if (letter < L'a' || letter > L'z') continue;
    drives.push_back({std::string(1, static_cast<char>(letter)) + ":\\",
                      static_cast<Drive_type>(::GetDriveTypeW(root))});
  }
  return drives;
}

}  // namespace sorvane
