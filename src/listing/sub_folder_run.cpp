// The sub-folder run: every immediate sub-folder of the selected folder, each with its own
// header, while the progress bar counts the sub-folders.
#include "listing/listing_engine.h"

namespace sorvane {

namespace {

// Hides the progress bar when the run ends, however it ends, so that a failure never leaves
// it standing on the main window.
class Progress_shown {
 public:
  Progress_shown(Listing_host& host, int maximum) : host_(host) { host_.Show_progress(maximum); }
  ~Progress_shown() { host_.Hide_progress(); }
  Progress_shown(const Progress_shown&) = delete;
  Progress_shown& operator=(const Progress_shown&) = delete;

 private:
  Listing_host& host_;
};

}  // namespace

Listing_engine::Sub_folders Listing_engine::Search_sub_folders(const TListing_options& options) {
  const auto entries =
      services_.search.Search(Joined_path(options.Directory, "*.*"),
                              Search_filter::Not_hidden_entries, Entry_details::Names_only);
  Sub_folders found{!entries.empty(), {}};
  for (const auto& entry : entries) {
    if (entry.Is_folder() && !Is_dot_name(entry.name)) found.names.emplace_back(entry.name);
  }
  return found;
}

bool Listing_engine::Sub_folder_passes(const TListing_options& options,
                                       Listing_destination& destination) {
  // The count pass and the main pass read the folder twice, as the bar must know its maximum
  // before the first sub-folder begins.
  const auto counted = Search_sub_folders(options);
  Progress_shown progress(host_, static_cast<int>(counted.names.size()));
  if (destination.Kind() == TOutput_kind::String_list) host_.Clear_listing_lines();
  const auto sub_folders = Search_sub_folders(options);
  for (const auto& name : sub_folders.names) {
    host_.Step_progress();
    Pour_ce_repertoire(options, destination, Joined_path(options.Directory, name));
  }
  return sub_folders.search_yielded;
}

void Listing_engine::Recurse_sub_directory(const TListing_options& options) {
  if (options.Output_kind == TOutput_kind::String_list) {
    Listing_lines_destination destination(host_);
    if (Sub_folder_passes(options, destination)) host_.Show_listing_lines_modally();
    return;
  }
  const TOutput_kind kind = options.Output_kind;
  auto listing = Choose_and_create_listing_file(kind);
  if (!listing) return;
  auto& destination = *listing->destination;
  if (kind == TOutput_kind::Text_file) {
    destination.Write_line("A partir du répertoire : " + destination.Field(options.Directory));
  } else {
    destination.Write_line("//Un logiciel écrit par Quennard.<br>");
    destination.Write_line(
        "//Le répertoire qui est énuméré : " + destination.Field(options.Directory) + "<br>");
    destination.Write_line(
        "//Avec le masque des caractères jokers suivant : <code><font color=\"blue\" "
        "size=\"3\">" +
        destination.Field(options.Mask) + "</font></code><br>");
  }
  Sub_folder_passes(options, destination);
  Close_and_offer(*listing, kind);
}

void Listing_engine::Pour_ce_repertoire(const TListing_options& options,
                                        Listing_destination& destination,
                                        const std::string& folder) {
  const bool ordered_html = destination.Kind() == TOutput_kind::Html_file && options.Ordered;
  std::string header = "Nom du disque : " + destination.Field(folder);
  if (destination.Kind() == TOutput_kind::Html_file) header += "<br>";
  destination.Write_line(header);
  if (ordered_html) destination.Write_line("<ol>");
  for (const auto& entry : Search_entries(options, folder)) {
    if (!Is_dot_name(entry.name)) Pour_ce_fichier(options, destination, folder, entry);
  }
  if (ordered_html) destination.Write_line("</ol>");
}

}  // namespace sorvane
