// Sorvane's program start: the command line, the signals, the application, then the windows.
#include "qt/startup.h"

int main(int argc, char** argv) {
  return sorvane::Run_sorvane(argc, argv);
}
