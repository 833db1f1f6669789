#include "cli/sorvane_liste.h"

#include <variant>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/command_line_host.h"
#include "cli/command_line_services.h"
#include "cli/usage_text.h"
#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "platform/descriptor_output.h"
#include "platform/process.h"
#include "platform/regional_settings.h"
#include "platform/system_services.h"

namespace sorvane {

namespace {

constexpr std::string_view Program_name = "sorvane-liste";

// The text the window's error box would show, after the program's name and the path concerned:
// "sorvane-liste: /chemin/concerné: Accès au fichier refusé."
void Report_failure(const Listing_error& error, std::ostream& errors) {
  errors << Program_name << ": ";
  if (!error.Path().empty()) errors << error.Path() << ": ";
  errors << error.what() << '\n';
}

void Run_listing(const Cli_request& request, int output_fd) {
  const System_services system = Make_system_services();
  Command_line_file_creator files(*system.files, output_fd);
  No_association_registry associations;
  No_program_launcher launcher;
  Command_line_host host(request.listing_file_name, output_fd);
  Listing_engine engine(host, {*system.search, files, *system.tracks, associations, launcher,
                               System_regional_date_settings(), system.path_separator});
  engine.Enumerer_les_fichiers_du_repertoire(request.options);
}

// A reader of the standard output that leaves early (sorvane-liste --liste | head -1) has all it
// wanted: the program then ends without a word, as GNU tools do. A listing file named after
// --sortie keeps its error even when it is such a pipe: nothing tells that its reader was done.
bool Standard_output_reader_gone(const Cli_request& request, const Listing_error& error) {
  const bool writes_standard_output = request.action != Cli_request::Action::Run_listing ||
                                      request.options.Output_kind == TOutput_kind::String_list ||
                                      request.listing_file_name == "-";
  return writes_standard_output && Is_reader_gone(error);
}

int Run(std::span<const std::string> arguments, int output_fd, std::ostream& errors) {
  const auto parsed = Parse_arguments(arguments, Current_folder());
  if (const auto* usage_error = std::get_if<Usage_error>(&parsed)) {
    errors << Program_name << ": " << usage_error->message << '\n' << Usage_text();
    return Exit_usage_error;
  }
  const auto& request = std::get<Cli_request>(parsed);
  try {
    switch (request.action) {
      case Cli_request::Action::Show_help:
        Write_all(output_fd, Usage_text());
        break;
      case Cli_request::Action::Show_version:
        Write_all(output_fd, Version_text());
        break;
      case Cli_request::Action::Run_listing:
        Run_listing(request, output_fd);
        break;
    }
  } catch (const Listing_error& error) {
    if (Standard_output_reader_gone(request, error)) return Exit_listing_failed;
    throw;
  }
  return Exit_success;
}

}  // namespace

int Run_sorvane_liste(std::span<const std::string> arguments, int output_fd, std::ostream& errors) {
  try {
    return Run(arguments, output_fd, errors);
  } catch (const Unreadable_folders_error& error) {
    // One line for each folder that could not be read, as find and tar report them.
    for (const auto& failure : error.Failures()) Report_failure(failure, errors);
  } catch (const Listing_error& error) {
    Report_failure(error, errors);
  } catch (const std::exception& error) {
    errors << Program_name << ": " << error.what() << '\n';
  }
  return Exit_listing_failed;
}

}  // namespace sorvane
