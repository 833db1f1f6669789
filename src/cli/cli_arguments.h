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
  TListing_options options;
  // The listing file of the file kinds, as given after --sortie; "-" is the standard output.
  std::optional<std::string> listing_file_name;
};

// A command line that cannot be run, with the one-line reason shown above the usage.
struct Usage_error {
  std::string message;
};

// Reads the arguments (the program's name left out) in order: the first of --help and --version
// answers at once, the first mistake is the usage error. A relative folder is taken against
// `current_folder`.
std::variant<Cli_request, Usage_error> Parse_arguments(std::span<const std::string> arguments,
                                                       std::string_view current_folder);

}  // namespace sorvane
