// The child of the interruption tests: writes a listing over the file named, says so on its
// standard output, and waits to be interrupted, cleaning up as sorvane-liste.exe does.
#include <windows.h>

#include <string>

#include "platform/interruption.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_listing_file.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  sorvane::Clean_up_when_interrupted();
  auto file = sorvane::Windows_listing_file::Create(sorvane::Utf8(argv[1]));
  file->Write_line(std::string(2 * sorvane::Windows_listing_file::Buffer_size, 'n'));
  DWORD written = 0;
  if (!::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "r", 1, &written, nullptr)) return 1;
  ::Sleep(INFINITE);
  return 0;
}
