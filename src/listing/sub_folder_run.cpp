// The sub-folder run: every immediate sub-folder of the selected folder, each with its own
// header, while the progress bar counts the sub-folders.
#include <utility>

#include "listing/listing_engine.h"
#include "parallel/in_order.h"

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

Listing_engine::Sub_folders Listing_engine::Search_sub_folders(const Listing_options& options) {
  const auto entries = services_.search.Search(
      options.Directory, "*.*", Search_filter::Not_hidden_entries, Entry_details::Names_only);
  Sub_folders found{!entries.empty(), {}, entries.Reads_in_flight()};
  for (const auto& entry : entries) {
    if (entry.Is_folder() && !Is_dot_name(entry.name)) found.names.emplace_back(entry.name);
  }
  return found;
}

bool Listing_engine::Sub_folder_passes(const Listing_options& options,
                                       const Sub_folders& sub_folders,
                                       const Folder_lister& list_folder) {
  // The bar knows its maximum before the first sub-folder begins, and the main pass lists the
  // very sub-folders it counted: one reading of the folder serves both (on a share, a second
  // one would cost its round trips again, and could disagree with the count).
  Progress_shown progress(host_, static_cast<int>(sub_folders.names.size()));
  const auto path_of = [&](std::size_t index) {
    return Joined_path(options.Directory, sub_folders.names[index]);
  };
  const unsigned reads = sub_folders.reads_in_flight;
  if (reads <= 1) {
    for (std::size_t index = 0; index < sub_folders.names.size(); ++index) {
      Stop_if_requested();
      host_.Step_progress();
      auto sub_folder = Read_sub_folder(options, path_of(index));
      list_folder(sub_folder);
    }
    return sub_folders.search_yielded;
  }
  // Where several reads are worth having in flight, the next sub-folders are read while the one
  // before is listed (on a share each reading waits on round trips), and listed strictly in
  // order: the bar steps as each one's listing begins. What is read ahead waits in memory, so
  // it is bounded by the entries held as well as by the count: large sub-folders are read about
  // one ahead, keeping memory within about twice the largest sub-folder's.
  Make_in_order<Sub_folder_entries>(
      pool_, sub_folders.names.size(), reads, 2 * std::size_t{reads},
      [&](std::size_t index) { return Read_sub_folder(options, path_of(index)); },
      [&](std::size_t, Sub_folder_entries& sub_folder) {
        Stop_if_requested();
        host_.Step_progress();
        list_folder(sub_folder);
      },
      {[](const Sub_folder_entries& sub_folder) { return sub_folder.entries.size(); },
       Least_entries_read_ahead});
  return sub_folders.search_yielded;
}

void Listing_engine::Recurse_sub_directory(const Listing_options& options) {
  if (options.Kind == Output_kind::String_list) {
    const auto counted = Search_sub_folders(options);
    Listing_lines_destination destination(host_);
    host_.Clear_listing_lines();
    const auto list_folder = [&](Sub_folder_entries& sub_folder) {
      List_sub_folder(options, destination, sub_folder);
    };
    const bool yielded = Sub_folder_passes(options, counted, list_folder);
    Stop_if_requested();
    result_.show_listing_lines = yielded;
    Report_unreadable_entries();
    return;
  }
  const Output_kind kind = options.Kind;
  // The selected folder is read before the listing file is made, as in the flat run.
  const auto counted = Search_sub_folders(options);
  auto listing = Create_listing_file(kind);
  auto& destination = *listing;
  Write_sub_folder_run_header(options, destination);
  Sub_folder_passes(options, counted, [&](Sub_folder_entries& sub_folder) {
    List_sub_folder(options, destination, sub_folder);
  });
  Close(destination);
}

// The lines that begin a listing file of sub-folders, and of a whole tree.
void Listing_engine::Write_sub_folder_run_header(const Listing_options& options,
                                                 Listing_destination& destination) {
  if (destination.Kind() == Output_kind::Text_file) {
    destination.Write_line("A partir du répertoire : " + destination.Field(options.Directory));
    return;
  }
  destination.Write_line("//Un logiciel écrit par Quennard.<br>");
  destination.Write_line(
      "//Le répertoire qui est énuméré : " + destination.Field(options.Directory) + "<br>");
  destination.Write_line(
      "//Avec le masque des caractères jokers suivant : <code><font color=\"blue\" "
      "size=\"3\">" +
      destination.Field(options.Mask) + "</font></code><br>");
}

Listing_engine::Sub_folder_entries Listing_engine::Read_sub_folder(const Listing_options& options,
                                                                   std::string folder) {
  // One sub-folder that cannot be read must not cost the listing of all the others: its
  // failure is kept for its turn.
  try {
    auto entries = Search_entries(options, folder);
    return {std::move(folder), std::move(entries), std::nullopt};
  } catch (const Listing_error& error) {
    return {std::move(folder), {}, error};
  }
}

void Listing_engine::List_sub_folder(const Listing_options& options,
                                     Listing_destination& destination,
                                     Sub_folder_entries& sub_folder) {
  const std::string& folder = sub_folder.folder;
  host_.Folder_begun(folder, Files_among(sub_folder.entries));
  const bool ordered_html = destination.Kind() == Output_kind::Html_file && options.Ordered;
  std::string header = "Nom du disque : " + destination.Field(folder);
  if (destination.Kind() == Output_kind::Html_file) header += "<br>";
  destination.Write_line(header);
  if (ordered_html) destination.Write_line("<ol>");
  // An unreadable sub-folder keeps its header, as an empty one would, and the run goes on, to
  // end as a failure that names it.
  if (sub_folder.failure)
    Keep_unreadable(Unreadable_entry::Kind::Folder, *sub_folder.failure, folder);
  if (destination.Kind() == Output_kind::String_list) {
    std::int64_t count = 0;
    host_.Add_listing_lines(String_list_lines_of(options, folder, sub_folder.entries, count));
  } else {
    Write_file_lines(options, destination, folder, sub_folder.entries);
  }
  if (ordered_html) destination.Write_line("</ol>");
}

}  // namespace sorvane
