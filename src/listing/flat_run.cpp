// The flat run: one pass over the entries of the selected folder that match the mask.
#include "listing/listing_engine.h"

namespace sorvane {

// The folder is read before the listing file is made: a folder that cannot be read ends the
// run with its error, and the user's earlier listing stays as it was.

void Listing_engine::Flat_text_run(const Listing_options& options) {
  const auto entries = Search_entries(options, options.Directory);
  auto listing = Create_listing_file(Output_kind::Text_file);
  Write_file_lines(options, *listing, options.Directory, entries);
  Close(*listing);
}

void Listing_engine::Flat_html_run(const Listing_options& options) {
  const auto entries = Search_entries(options, options.Directory);
  auto listing = Create_listing_file(Output_kind::Html_file);
  auto& destination = *listing;
  destination.Write_line(
      "//Le répertoire qui est énuméré : " + destination.Field(options.Directory) + "<br>");
  destination.Write_line("//Avec le masque des caractères jokers suivant : " +
                         destination.Field(options.Mask) + "<br>");
  // The list tags frame whatever the search yields, "." and ".." included, so an empty folder
  // still gets its empty list; a search that yields nothing gets no tags at all.
  if (!entries.empty()) {
    if (options.Ordered) destination.Write_line("<ol>");
    Write_file_lines(options, destination, options.Directory, entries);
    if (options.Ordered) destination.Write_line("</ol>");
  }
  Close(*listing);
}

void Listing_engine::Flat_string_list_run(const Listing_options& options) {
  host_.Clear_listing_lines();
  const auto entries = Search_entries(options, options.Directory);
  if (entries.empty()) return;
  Listing_lines_destination destination(host_);
  total_size_.Reset();
  std::int64_t count = 0;
  host_.Add_listing_lines(String_list_lines_of(options, options.Directory, entries, count));
  std::string count_line = "Nombre de fichier du répertoire " +
                           destination.Field(options.Directory) + " est égal à " +
                           std::to_string(count);
  if (options.With_size) {
    count_line += " Avec une taille total = " + total_size_.Text() + " Octet(s)";
  }
  destination.Write_line(count_line);
  Stop_if_requested();
  result_.show_listing_lines = true;
  Report_unreadable_entries();
}

}  // namespace sorvane
