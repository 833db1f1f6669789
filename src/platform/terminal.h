#pragma once

namespace sorvane {

// Whether the standard error is a terminal that a person watches (a console on Windows), where
// a long run may show a line of progress; a file or a pipe gets none.
bool Standard_error_is_terminal();

// The width of the terminal of the standard error in characters, 80 where it cannot be told.
int Terminal_columns();

}  // namespace sorvane
