#include "cli/sorvane_liste.h"

#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/command_line_host.h"
#include "cli/command_line_services.h"
#include "cli/usage_text.h"
#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "platform/clock.h"
#include "platform/descriptor_output.h"
#include "platform/process.h"
#include "platform/regional_settings.h"
#include "platform/system_services.h"
#include "platform/terminal.h"

namespace sorvane {

namespace {

constexpr std::string_view Program_name = "sorvane-liste";

// One line of the standard error after the program's name. A control character of a name
// (a line feed, a terminal's escape) is shown as "?", so that a folder's name can neither add a
// line to a report read one line per folder nor colour the terminal.
void Report_line(std::ostream& errors, std::string_view message) {
  errors << Program_name << ": " << Printable_text(message) << '\n';
}

// The text the window's error box would show, after the program's name and the path concerned:
// "sorvane-liste: /chemin/concerné: Accès au fichier refusé."
void Report_failure(const Listing_error& error, std::ostream& errors) {
  if (error.Path().empty()) {
    Report_line(errors, error.what());
  } else {
    Report_line(errors, error.Path() + ": " + error.what());
  }
}

// Said once per run, after the listing, when some entry's date could not be shown: its line
// or record has none, and a script reading the listing would otherwise take it for a file
// without a date. Not a failure: the status stays 0.
constexpr std::string_view Dates_left_out_notice =
    "des dates de modification hors des années 1 à 9999 ne sont pas indiquées.";

// The runs over many folders show their progress on a terminal, unless asked not to.
bool Shows_progress(const Cli_request& request) {
  const auto& options = request.options;
  return !request.quiet && Standard_error_is_terminal() &&
         (options.Kind == Output_kind::Catalogue_file || options.Browse_recursively ||
          options.Browse_sub_folders);
}

void Run_listing(const Cli_request& request, int output_fd, std::ostream& errors) {
  const System_services system = Make_system_services();
  Command_line_file_creator files(*system.files, output_fd);
  No_association_registry associations;
  No_program_launcher launcher;
  Command_line_host host(request.listing_file_name, output_fd);
  if (Shows_progress(request)) host.Show_progress_on(errors, Terminal_columns());
  Listing_engine engine(host, {*system.search, files, *system.tracks, associations, launcher,
                               System_regional_date_settings(), system.path_separator});
  Listing_options options = request.options;
  options.Catalogue.made_at = Local_time_now(options.Catalogue.made_at_utc_offset_minutes);
  const auto file_name = Ask_listing_file_name(engine, options, host);
  if (!file_name) return;
  const Run_result result = engine.Run(options, *file_name);
  host.End_progress();
  if (result.dates_left_out) Report_line(errors, Dates_left_out_notice);
  Finish_run(result, host, associations, launcher);
}

// A reader of the standard output that leaves early (sorvane-liste --liste | head -1) has all it
// wanted: the program then ends without a word, as GNU tools do. A listing file named after
// --sortie keeps its error even when it is such a pipe: nothing tells that its reader was done.
bool Standard_output_reader_gone(const Cli_request& request, const Listing_error& error) {
  const bool writes_standard_output = request.action != Cli_request::Action::Run_listing ||
                                      request.options.Kind == Output_kind::String_list ||
                                      request.listing_file_name == "-";
  return writes_standard_output && Is_reader_gone(error);
}

int Run(std::span<const std::string> arguments, int output_fd, std::ostream& errors) {
  // The current folder is asked for only when a folder is named relative to it: a deleted
  // current folder must not stop --help or a listing of an absolute folder.
  const auto parsed = Parse_arguments(arguments, &Current_folder);
  if (const auto* usage_error = std::get_if<Usage_error>(&parsed)) {
    Report_line(errors, usage_error->message);
    errors << Usage_text();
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
        Run_listing(request, output_fd, errors);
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
  } catch (const Unreadable_entries_error& error) {
    // One line for each folder or track that could not be read, as find and tar report them.
    for (const auto& entry : error.Entries()) Report_failure(entry.failure, errors);
  } catch (const Listing_error& error) {
    Report_failure(error, errors);
  } catch (const std::exception& error) {
    Report_line(errors, error.what());
  } catch (...) {
    // Whatever ends a run, it ends with a word: a failing status never comes alone.
    Report_line(errors, "Erreur inattendue.");
  }
  return Exit_listing_failed;
}

}  // namespace sorvane
