#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_destination.h"
#include "listing/listing_host.h"
#include "listing/listing_options.h"
#include "listing/listing_services.h"
#include "listing/search_result.h"

namespace sorvane {

// Turns the options and a folder into listing lines and delivers them. The main window owns
// one engine for the program's life, so that the running total of sizes lives across runs.
// Every failing file operation throws Listing_error out of the run.
class Listing_engine {
 public:
  Listing_engine(Listing_host& host, Listing_services services);

  // The run of the search button: the flat run, or the sub-folder run when the options ask.
  void Enumerer_les_fichiers_du_repertoire(const TListing_options& options);

  // The sum of the sizes listed since the last flat string-list run began.
  std::int64_t Total_size() const { return total_size_; }

 private:
  // A listing file chosen in the save dialog and created, with the name it was given.
  struct Open_listing_file {
    std::string file_name;
    std::unique_ptr<Listing_file_destination> destination;
  };
  std::optional<Open_listing_file> Choose_and_create_listing_file(TOutput_kind kind);
  void Close_and_offer(Open_listing_file& listing, TOutput_kind kind);
  Search_result Search_entries(const TListing_options& options, std::string_view folder);

  // The flat run.
  void Flat_text_run(const TListing_options& options);
  void Flat_html_run(const TListing_options& options);
  void Flat_string_list_run(const TListing_options& options);

  // The sub-folder run.
  void Recurse_sub_directory(const TListing_options& options);
  struct Sub_folders {
    bool search_yielded = false;     // the search found any entry at all, "." and ".." included
    std::vector<std::string> names;  // the sub-folders kept, in the search's order
  };
  Sub_folders Search_sub_folders(const TListing_options& options);
  // The count pass and the main pass; true when the main pass's search yielded anything.
  bool Sub_folder_passes(const TListing_options& options, Listing_destination& destination);
  void Pour_ce_repertoire(const TListing_options& options, Listing_destination& destination,
                          const std::string& folder);

  // One entry's line.
  void Pour_ce_fichier(const TListing_options& options, Listing_destination& destination,
                       std::string_view dir, const Search_entry_view& entry);
  void Add_string_list_line(const TListing_options& options, Listing_destination& destination,
                            std::string_view dir, const Search_entry_view& entry);
  void Write_file_line(const TListing_options& options, Listing_destination& destination,
                       std::string_view dir, const Search_entry_view& entry);
  std::optional<std::string> Duration_probe(std::string_view dir, std::string_view name);

  Listing_host& host_;
  Listing_services services_;
  std::int64_t total_size_ = 0;
  // The line being made for an entry, kept from one entry to the next for its capacity.
  std::string line_;
  Date_text_writer date_text_;
};

// Joins a folder and a name with the separator, without looking at how the folder ends.
std::string Joined_path(std::string_view folder, std::string_view name);

// Whether the runs pass over an entry: every name that begins with a dot is left out.
inline bool Is_dot_name(std::string_view name) {
  return !name.empty() && name.front() == '.';
}

}  // namespace sorvane
