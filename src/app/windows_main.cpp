// Sorvane's program start on Windows: the command line, then the windows.
#include <windows.h>

#include "win32/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return sorvane::Run_sorvane(instance);
}
