/*
 * Delivers a text by the first route that works: the given standard handle, then the parent's
 * console, then a message box. A route that fails partway is followed by the next with the whole
 * text.
 */
#include "win32/command_line_answer.h"

#include <memory>

#include "platform/windows/handle_output.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

struct Handle_closer {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// Both values are tested because GetStdHandle gives null when there is no handle, while a failed
// CreateFileW gives INVALID_HANDLE_VALUE.
bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool Write_whole(HANDLE handle, const std::string& text) {
  DWORD written = 0;
  // A write may take only part of the text, so each round resumes after the bytes taken; a round
  // that takes none counts as failure, or the loop would never end.
  for (std::size_t done = 0; done < text.size(); done += written) {
    if (!Write_bytes_or_console_text(handle, text.data() + done,
                                     static_cast<DWORD>(text.size() - done), &written) ||
        written == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Show_command_line_answer(DWORD standard_handle, const std::string& text) {
  if (const HANDLE given = ::GetStdHandle(standard_handle);
      Usable(given) && Write_whole(given, text)) {
    return;
  }
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    const std::unique_ptr<void, Handle_closer> console(
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr));
    const bool shown = Usable(console.get()) && Write_whole(console.get(), text);
    ::FreeConsole();
    if (shown) return;
  }
  const UINT icon = standard_handle == STD_ERROR_HANDLE ? MB_ICONERROR : MB_ICONINFORMATION;
  ::MessageBoxW(nullptr, Wide(text).c_str(), L"Sorvane", MB_OK | icon);
}

}  // namespace sorvane
