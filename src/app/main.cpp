// Sorvane's program start: the signals, the application, then the main window.
#include <QApplication>

#include "qt/startup.h"

int main(int argc, char** argv) {
  sorvane::Prepare_signals();
  QApplication application(argc, argv);
  return sorvane::Run_sorvane(application);
}
