#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "listing/listing_options.h"

namespace sorvane {

// What the command line asks for: a listing with its options, or one of the two texts.
struct Cli_request {
  enum class Action { Run_listing, Show_help, Show_version };
  Action action = Action::Run_listing;
  Listing_options options;
  // The listing file of the file kinds, as given after --sortie; "-" is the standard output.
  std::optional<std::string> listing_file_name;
  // No progress line on a terminal (--silencieux).
  bool quiet = false;
};

// A command line that cannot be run, with the one-line reason shown above the usage.
struct Usage_error {
  std::string message;
};

// The current folder, asked for only when a relative folder (or none) needs it; it throws
// Listing_error naming the folder when the system cannot give it (deleted, say).
using Current_folder_source = std::string (*)();

// Reads the arguments (the program's name left out) in order: the first of --help and --version
// answers at once, the first mistake is the usage error. A relative folder is taken against
// the folder that `current_folder` gives.
std::variant<Cli_request, Usage_error> Parse_arguments(std::span<const std::string> arguments,
                                                       Current_folder_source current_folder);

}  // namespace sorvane
