// Sorvane's program start: the application, then the main window.
#include <QApplication>

#include "windows/startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return sorvane::Run_sorvane(application);
}
