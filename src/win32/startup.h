#pragma once

#include <windows.h>

namespace sorvane {

// The program: the command line read (sorvane [options] [DOSSIER]), the system's services, the
// main window on the folder named (else the current folder), then the help and listing windows,
// and the message loop until the main window is closed. Returns the program's exit status.
int Run_sorvane(HINSTANCE instance);

}  // namespace sorvane
