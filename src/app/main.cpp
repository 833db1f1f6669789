// Sorvane's program start: the application, then the main window.
#include <csignal>

#include <QApplication>

#include "qt/startup.h"

int main(int argc, char** argv) {
  // A listing written into a pipe whose reader has gone must fail as a write, with its error
  // box, rather than end the program.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication application(argc, argv);
  return sorvane::Run_sorvane(application);
}
