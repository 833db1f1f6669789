#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "listing/entry_texts.h"
#include "listing/listing_destination.h"
#include "listing/listing_error.h"
#include "listing/listing_host.h"
#include "listing/listing_options.h"
#include "listing/listing_services.h"
#include "listing/record_destination.h"
#include "listing/run_result.h"
#include "listing/run_stop.h"
#include "listing/search_result.h"
#include "listing/string_list_lines.h"
#include "parallel/thread_pool.h"

namespace sorvane {

// Turns the options and a folder into listing lines and delivers them. The main window owns
// one engine for the program's life, so that the running total of sizes lives across runs.
//
// Every failure throws Listing_error out of the run, and a run never passes a failure off as
// success: a folder that cannot be read ends the run before any listing file is made; a
// sub-folder or a track that cannot be read ends it once the rest is listed; a listing file
// replaces the user's earlier one only once it is whole; running out of memory is reported in
// French like any other failure.
class Listing_engine {
 public:
  Listing_engine(Listing_host& host, Listing_services services);

  // The run of the search button: the flat run, or the sub-folder run when the options ask,
  // into the listing file `listing_file_name` (chosen before the run; the listing lines take
  // none). It asks nothing: what is to be shown or offered afterwards is in its result. When
  // `stop` is requested meanwhile, the run ends with Run_stopped after the entry, the
  // sub-folder or the track being read, and the earlier listing file stays as it was.
  Run_result Run(const Listing_options& options, const std::string& listing_file_name,
                 const Stop_request& stop = Stop_request::Never());

  const Listing_services& Services() const { return services_; }

  // Throws Listing_error for a mask that holds a separator: before anything else happens,
  // dialog included.
  void Refuse_mask_with_separator(const std::string& mask) const;

  // The sum of the sizes listed since the last flat string-list run began.
  const Size_total& Total_size() const { return total_size_; }

 private:
  void Run_by_kind(const Listing_options& options);
  // Ends the run with Run_stopped when it was asked to stop. Safe on the pool's threads.
  void Stop_if_requested() const {
    if (stop_->Requested()) throw Run_stopped();
  }

  // The listing file, created under the name chosen before the run.
  std::unique_ptr<Listing_file_destination> Create_listing_file(Output_kind kind);
  // Closes the file, which puts it in place, whole for every entry that could be read.
  void Close(Listing_file_destination& listing);
  // Notes the closed listing file in the run's result, with the entries that could not be read.
  void Listing_put_in_place();
  Search_result Search_entries(const Listing_options& options, std::string_view folder);
  // The entries of a folder of a walk down a tree, and the folders below it that it enters.
  Walked_entries Walk_entries(const Listing_options& options, std::string_view folder,
                              Folder_link link);
  std::string Joined_path(std::string_view folder, std::string_view name) const;

  // The flat run.
  void Flat_text_run(const Listing_options& options);
  void Flat_html_run(const Listing_options& options);
  void Flat_string_list_run(const Listing_options& options);

  // The sub-folder run.
  void Recurse_sub_directory(const Listing_options& options);
  struct Sub_folders {
    bool search_yielded = false;     // the search found any entry at all, "." and ".." included
    std::vector<std::string> names;  // the sub-folders kept, in the search's order
    unsigned reads_in_flight = 1;    // as the search judged the folder's file system
  };
  Sub_folders Search_sub_folders(const Listing_options& options);
  // A sub-folder as the main pass reads it ahead: its entries, or why they could not be read.
  struct Sub_folder_entries {
    std::string folder;
    Search_result entries;
    std::optional<Listing_error> failure;
  };
  using Folder_lister = std::function<void(Sub_folder_entries&)>;
  // The main pass over the sub-folders the count pass found, each listed by `list_folder`; true
  // when its search yielded anything.
  bool Sub_folder_passes(const Listing_options& options, const Sub_folders& sub_folders,
                         const Folder_lister& list_folder);
  void Write_sub_folder_run_header(const Listing_options& options,
                                   Listing_destination& destination);
  Sub_folder_entries Read_sub_folder(const Listing_options& options, std::string folder);
  void List_sub_folder(const Listing_options& options, Listing_destination& destination,
                       Sub_folder_entries& sub_folder);
  // The entries that sub-folders read ahead may always hold together, a few megabytes: many
  // small sub-folders are read as far ahead as the reads in flight allow.
  static constexpr std::size_t Least_entries_read_ahead = std::size_t{1} << 16;

  // The CSV and JSON runs, flat or over the sub-folders.
  void Record_run(const Listing_options& options);
  std::unique_ptr<Record_destination> Create_record_listing(const Listing_options& options);
  void Write_records(const Listing_options& options, Record_destination& records,
                     Sub_folder_entries& folder);

  // The run over the folder and every folder below it.
  void Recurse_whole_tree(const Listing_options& options);
  // A folder as the walk down the tree reads it: its entries, where it lies and the sub-folders
  // to walk into.
  // Where a folder lies in the walk: its name and the folder it lies in, shared with its
  // siblings, so that the folders waiting to be read hold a name each rather than a whole path
  // (the paths of a tree thousands of levels deep would take memory in the square of its depth).
  struct Walk_place {
    // A chain thousands of places long is let go one place at a time, not in as many nested
    // calls, which would run out of stack.
    ~Walk_place() {
      for (auto above = std::move(parent); above && above.use_count() == 1;) {
        above = std::move(above->parent);
      }
    }
    mutable std::shared_ptr<const Walk_place> parent;  // none for the folder chosen
    std::string name;                                  // the folder chosen: its whole path
  };
  std::string Path_of(const Walk_place& place) const;
  struct Walked_folder {
    Sub_folder_entries listing;
    std::optional<Folder_identity> identity;
    std::vector<std::string> sub_folders;
    std::shared_ptr<const Walk_place> place;
  };
  Walked_folder Read_walked_folder(const Listing_options& options, std::string folder,
                                   Folder_link link);
  // Lists the folders of the tree below `top`, `top` first, depth first, each folder once.
  void Walk_tree(const Listing_options& options, Walked_folder top,
                 const Folder_lister& list_folder);

  // The catalogue: every root and every folder below them, into one page (catalogue_run.cpp).
  void Catalogue_run(const Listing_options& options);

  // Keeps an entry that could not be read, named by `path` when its failure names nothing.
  void Keep_unreadable(Unreadable_entry::Kind kind, const Listing_error& failure,
                       std::string_view path);
  // Keeps the entries listed without their size and date, which could not be read.
  void Keep_entries_without_details(const Search_result& entries);
  // Hands the entries that could not be read to the run's result, whose failure they are.
  void Report_unreadable_entries();

  // The entries' lines: in a listing file, each written as it is made; in the listing lines,
  // made when wanted. `count` gains the entries taken, the dot names left out.
  void Write_file_lines(const Listing_options& options, Listing_destination& destination,
                        std::string_view dir, const Search_result& entries);
  void Write_entry_line(const Listing_options& options, Listing_destination& destination,
                        const Search_entry_view& entry, std::int64_t duration_ms);
  std::shared_ptr<const Listing_lines> String_list_lines_of(const Listing_options& options,
                                                            std::string_view dir,
                                                            const Search_result& entries,
                                                            std::int64_t& count);
  Track_durations Probe_tracks(const Search_result& entries, std::string_view dir);

  Listing_host& host_;
  Listing_services services_;
  Size_total total_size_;
  // The sub-folders and tracks of the current run that could not be read, in listing order.
  std::vector<Unreadable_entry> unreadable_entries_;
  std::unordered_set<std::string> unreadable_paths_;  // theirs, each kept once
  // The listing file's name, chosen before the run, and what the run leaves to do.
  std::string listing_file_name_;
  Run_result result_;
  // The line being made for an entry, kept from one entry to the next for its capacity.
  std::string line_;
  // The stop request of the run under way.
  const Stop_request* stop_ = &Stop_request::Never();
  // The threads that time tracks and read sub-folders ahead.
  Thread_pool pool_{32};
};

// Whether the runs pass over an entry: every name that begins with a dot is left out.
inline bool Is_dot_name(std::string_view name) {
  return !name.empty() && name.front() == '.';
}

// The files among a search's entries that the runs list: neither folders nor dot names.
inline std::size_t Files_among(const Search_result& entries) {
  std::size_t files = 0;
  for (const auto entry : entries) files += entry.Is_folder() || Is_dot_name(entry.name) ? 0 : 1;
  return files;
}

}  // namespace sorvane
