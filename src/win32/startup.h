#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace sorvane {

// The program: the system's services, the main window on `folder_argument` when one is named
// (else the current folder), then the help and listing windows, and the message loop until the
// main window is closed. Returns the program's exit status.
int Run_sorvane(HINSTANCE instance, const std::optional<std::string>& folder_argument);

}  // namespace sorvane
