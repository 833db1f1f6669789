#pragma once

#include <windows.h>

#include <string>

namespace sorvane {

// Shows what the command line answers instead of the window (--help, --version, a usage
// error). A window program has no console of its own: the text goes to the standard output or
// error when they are given (a pipe, a file), else to the console of the program that started
// this one (cmd.exe), else into a message box, as for a start from Explorer or a shortcut.
void Show_command_line_answer(DWORD standard_handle, const std::string& text);

}  // namespace sorvane
