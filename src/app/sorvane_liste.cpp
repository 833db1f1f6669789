// sorvane-liste: Sorvane's listings from the command line, over the same engine as the window.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/sorvane_liste.h"

int main(int argc, char** argv) {
  // A reader that goes away early (sorvane-liste ... | head) must end the run with its error
  // report and status 1, not kill the program before it can say anything.
  std::signal(SIGPIPE, SIG_IGN);
  return sorvane::Run_sorvane_liste(argc, argv, STDOUT_FILENO, std::cerr);
}
