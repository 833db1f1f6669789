// Sorvane's program start on Windows: the folder named on the command line, then the windows.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <string>

#include "platform/windows/wide_text.h"
#include "win32/startup.h"

namespace {

// The first argument, as the system splits the command line. Explorer's entry on a drive gives
// its root quoted, "C:\", where the system's rules read the backslash before the closing quote
// as a quote of the name: the argument ends in a quote, which no Windows name holds, instead of
// the backslash.
std::optional<std::string> Folder_argument() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return std::nullopt;
  std::optional<std::string> folder;
  if (count > 1) folder = sorvane::Utf8(arguments[1]);
  ::LocalFree(arguments);
  if (folder && folder->ends_with('"')) folder->back() = '\\';
  return folder;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return sorvane::Run_sorvane(instance, Folder_argument());
}
