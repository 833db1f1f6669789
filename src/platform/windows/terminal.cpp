/*
 * Asks the console behind standard error; when it is redirected to a file, the answers are false
 * and 80 columns.
 */
#include "platform/terminal.h"

#include <windows.h>

namespace sorvane {

bool Standard_error_is_terminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int Terminal_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info) != 0) {
    // Both edges are inclusive: 0 and 119 make 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return columns;
  }
  return 80;
}

}  // namespace sorvane
