/*
 * Sends bytes to a Windows handle until none are left, through WriteFile or, for a console, as
 * UTF-16 text through WriteConsoleW.
 */
#include "platform/windows/handle_output.h"

#include <algorithm>

#include "platform/windows/error_codes.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

bool Is_console(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails on a file or a pipe, so its failure is an answer here, not an error.
  return ::GetConsoleMode(handle, &mode) != 0;
}

BOOL Write_bytes_or_console_text(HANDLE handle, const void* bytes, DWORD count, DWORD* written) {
  if (!Is_console(handle)) return ::WriteFile(handle, bytes, count, written, nullptr);
  const std::wstring text = Wide({static_cast<const char*>(bytes), count});
  for (std::size_t done = 0; done < text.size();) {
    DWORD shown = 0;
    if (!::WriteConsoleW(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &shown,
                         nullptr)) {
      return FALSE;
    }
    // Without this exit the loop would never end; the error is set because the caller reads
    // GetLastError after FALSE.
    if (shown == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
    // Counts UTF-16 units, not bytes: "é" is one unit but two bytes, so success reports the whole
    // byte count instead.
    done += shown;
  }
  *written = count;
  return TRUE;
}

void Write_all_to_handle(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // Capped to fit a DWORD: 4 GiB cast directly would become 0.
    const auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    if (!Write_bytes_or_console_text(handle, bytes.data(), count, &written)) Throw_last_error();
    // WriteFile stores nothing and names no reason only when something is wrong with the
    // device; it is reported as a write fault.
    if (written == 0) Throw_system_error(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
}

}  // namespace sorvane
