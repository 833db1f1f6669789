#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_engine.h"
#include "listing/listing_questions.h"
#include "listing/run_result.h"

namespace sorvane {

// A run as a one-way conversation with the user: the file name is asked before the engine
// starts, the engine tells its lines and progress while it works, and the listing window, the
// failure of unreadable entries and the offer to open come after it has returned. Each step is
// on its own so that a window can run the engine on another thread in between.

// The save dialog of an output kind, and the extension whose program the offer looks up.
struct Listing_file_dialog {
  std::string_view default_ext;
  std::string_view filter;
  std::string_view offered_extension;
};
Listing_file_dialog File_dialog_of(Output_kind kind);

// The first step: a mask that the engine refuses fails at once; then the listing file's name,
// asked when the kind writes a file (an empty name for the listing lines). Nothing when the user
// cancels, and the run ends there, having written and shown nothing.
std::optional<std::string> Ask_listing_file_name(const Listing_engine& engine,
                                                 const Listing_options& options,
                                                 Listing_questions& questions);

// The last step, once the engine has returned: the listing window of a run that yielded, then
// the failure of the entries that could not be read (thrown as Unreadable_entries_error), else
// the offer to open the listing file.
void Finish_run(const Run_result& result, Listing_questions& questions,
                Association_registry& associations, Program_launcher& launcher);

// The three steps in a row on the caller's thread: the command line, the benchmark, the tests.
void Run_and_finish(Listing_engine& engine, Listing_questions& questions,
                    const Listing_options& options,
                    const Stop_request& stop = Stop_request::Never());

}  // namespace sorvane
