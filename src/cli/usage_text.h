#pragma once

#include <string>

namespace sorvane {

// The help that --help prints and that follows a usage error, in French like the program.
std::string Usage_text();

// The line that --version prints: the program's name and the project's version.
std::string Version_text();

}  // namespace sorvane
