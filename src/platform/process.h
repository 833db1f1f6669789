#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sorvane {

// The descriptor of the standard output, on both systems.
inline constexpr int Standard_output_fd = 1;

// Makes the standard streams ready for a command-line program that writes bytes. On Linux a
// reader that goes away early (sorvane-liste ... | head) must end the run with its error report
// and status 1, so SIGPIPE is ignored. On Windows the standard streams are put in binary mode,
// so that the CR LF of a listing does not become CR CR LF.
void Prepare_standard_streams();

// The program's arguments in UTF-8, its name left out. Windows hands main its arguments in the
// ANSI code page, where every character outside it is lost: there they are read again from the
// wide command line.
std::vector<std::string> Program_arguments(int argc, const char* const* argv);

// The stream for the program's messages: the standard error. On a Windows console its UTF-8 is
// shown as the characters it stands for, whatever the console's code page.
std::ostream& Standard_error_stream();

// The process's current folder, in UTF-8; a failure (the folder deleted) throws Listing_error
// naming the folder as far as the system still knows it.
std::string Current_folder();

}  // namespace sorvane
