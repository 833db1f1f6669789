/*
 * Carries a listing run from the user's choices to its outcome. The name asked for first goes into
 * the engine, and the Run_result that comes back decides what is shown, thrown or offered. One
 * table of extensions serves both the question and the offer.
 */
#include "listing/listing_conversation.h"

#include "listing/offer_to_open.h"

namespace sorvane {

Listing_file_dialog File_dialog_of(Output_kind kind) {
  // An HTML listing defaults to ".html" but is offered under ".htm"; a catalogue uses ".html" for
  // both.
  if (kind == Output_kind::Html_file) return {".html", "*.htm", ".htm"};
  if (kind == Output_kind::Csv_file) return {".csv", "*.csv", ".csv"};
  if (kind == Output_kind::Json_file) return {".json", "*.json", ".json"};
  if (kind == Output_kind::Catalogue_file) return {".html", "*.html", ".html"};
  return {".txt", "*.txt", ".txt"};
}

std::optional<std::string> Ask_listing_file_name(const Listing_engine& engine,
                                                 const Listing_options& options,
                                                 Listing_questions& questions) {
  engine.Refuse_mask_with_separator(options.Mask);
  if (options.Kind == Output_kind::String_list) return std::string();
  const auto dialog = File_dialog_of(options.Kind);
  return questions.Ask_listing_file_name(dialog.default_ext, dialog.filter);
}

void Finish_run(const Run_result& result, Listing_questions& questions,
                Association_registry& associations, Program_launcher& launcher) {
  if (result.show_listing_lines) questions.Show_listing_lines_modally();
  // The listing file may already be in place here; throwing skips only the offer to open it.
  if (!result.unreadable_entries.empty()) throw Unreadable_entries_error(result.unreadable_entries);
  if (result.listing_file.empty()) return;
  Offer_for_opening(questions, associations, launcher,
                    File_dialog_of(result.kind).offered_extension, result.listing_file);
}

void Run_and_finish(Listing_engine& engine, Listing_questions& questions,
                    const Listing_options& options, const Stop_request& stop) {
  const auto file_name = Ask_listing_file_name(engine, options, questions);
  // Only an absent name means cancelled: the empty one of a String_list run goes on to the engine.
  if (!file_name) return;
  const Run_result result = engine.Run(options, *file_name, stop);
  Finish_run(result, questions, engine.Services().associations, engine.Services().launcher);
}

}  // namespace sorvane
