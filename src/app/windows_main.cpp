// Sorvane's program start on Windows: the folder named on the command line, then the windows.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <string>

#include "platform/windows/wide_text.h"
#include "win32/startup.h"

namespace {

// The first argument, as the system splits the command line.
std::optional<std::string> Folder_argument() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return std::nullopt;
  std::optional<std::string> folder;
  if (count > 1) folder = sorvane::Utf8(arguments[1]);
  ::LocalFree(arguments);
  return folder;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return sorvane::Run_sorvane(instance, Folder_argument());
}
