// sorvane-liste: Sorvane's listings from the command line, over the same engine as the window.
#include "cli/sorvane_liste.h"
#include "platform/interruption.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  sorvane::Prepare_standard_streams();
  sorvane::Clean_up_when_interrupted();
  return sorvane::Run_sorvane_liste(sorvane::Program_arguments(argc, argv),
                                    sorvane::Standard_output_fd, sorvane::Standard_error_stream());
}
