/*
 * Queries the terminal on standard error, so redirecting standard output changes neither answer.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace sorvane {

bool Standard_error_is_terminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

int Terminal_columns() {
  struct winsize size {};
  // A terminal may succeed yet report 0 columns; that also yields 80.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace sorvane
