#pragma once

#include <ostream>
#include <span>
#include <string>

namespace sorvane {

// The exit statuses of sorvane-liste.
inline constexpr int Exit_success = 0;
inline constexpr int Exit_listing_failed = 1;
inline constexpr int Exit_usage_error = 2;

// Runs sorvane-liste on its arguments (the program's name left out) with the real platform
// services. The listing and the texts of --help and --version go to `output_fd`; failures and
// usage errors go to `errors`. Returns the exit status.
int Run_sorvane_liste(std::span<const std::string> arguments, int output_fd, std::ostream& errors);

}  // namespace sorvane
