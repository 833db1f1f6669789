#include "listing/listing_engine.h"

#include <new>
#include <utility>

namespace sorvane {

namespace {

// Sizes and dates cost a stat per entry: only the listing lines and the records ever show them.
Entry_details Details_needed(const Listing_options& options) {
  if (Is_record_kind(options.Kind)) {
    return options.With_size || options.With_date ? Entry_details::Size_and_time
                                                  : Entry_details::Names_only;
  }
  const bool shows_details = options.Kind == Output_kind::String_list && !options.With_duration &&
                             (options.With_size || options.With_date);
  return shows_details ? Entry_details::Size_and_time : Entry_details::Names_only;
}

}  // namespace

Listing_engine::Listing_engine(Listing_host& host, Listing_services services)
    : host_(host), services_(std::move(services)) {}

Run_result Listing_engine::Run(const Listing_options& options, const std::string& listing_file_name,
                               const Stop_request& stop) {
  // The caller's request lives for this call only.
  stop_ = &stop;
  const struct Forget_stop {
    const Stop_request*& stop;
    ~Forget_stop() { stop = &Stop_request::Never(); }
  } forget{stop_};
  result_ = {};
  result_.kind = options.Kind;
  listing_file_name_ = listing_file_name;
  // The folders the search holds open meanwhile are let go with the run.
  const auto search_run = services_.search.Begin_run();
  try {
    Run_by_kind(options);
    return std::exchange(result_, {});
  } catch (const std::bad_alloc&) {
    throw Listing_error::With_text(Out_of_memory_text);
  }
}

void Listing_engine::Run_by_kind(const Listing_options& options) {
  unreadable_entries_.clear();
  unreadable_paths_.clear();
  Refuse_mask_with_separator(options.Mask);
  if (options.Kind == Output_kind::Catalogue_file) {
    Catalogue_run(options);
    return;
  }
  if (options.Browse_recursively) {
    Recurse_whole_tree(options);
    return;
  }
  if (Is_record_kind(options.Kind)) {
    Record_run(options);
    return;
  }
  if (options.Browse_sub_folders) {
    Recurse_sub_directory(options);
    return;
  }
  switch (options.Kind) {
    case Output_kind::Text_file:
      Flat_text_run(options);
      break;
    case Output_kind::Html_file:
      Flat_html_run(options);
      break;
    case Output_kind::String_list:
      Flat_string_list_run(options);
      break;
    case Output_kind::Csv_file:
    case Output_kind::Json_file:
    case Output_kind::Catalogue_file:
      break;  // the record run above
  }
}

// A mask is one pattern of names within the chosen folder. One that holds a separator would
// list another folder than the one the listing names, and read its tracks from the wrong place.
void Listing_engine::Refuse_mask_with_separator(const std::string& mask) const {
  for (const char separator : {'/', services_.path_separator}) {
    if (mask.find(separator) != std::string::npos) {
      throw Listing_error::With_text(std::string("Le masque ne doit pas contenir de « ") +
                                     separator + " ».");
    }
  }
}

std::unique_ptr<Listing_file_destination> Listing_engine::Create_listing_file(Output_kind kind) {
  return std::make_unique<Listing_file_destination>(kind,
                                                    services_.files.Create(listing_file_name_));
}

void Listing_engine::Close(Listing_file_destination& listing) {
  // The last moment a stop keeps the earlier file: once closed, the listing is in its place.
  Stop_if_requested();
  // Whole for every entry that could be read, the listing is put in place.
  listing.Close();
  Listing_put_in_place();
}

void Listing_engine::Listing_put_in_place() {
  // It is offered for opening only when the run does not end as the failure of unreadable
  // entries.
  result_.listing_file = listing_file_name_;
  Report_unreadable_entries();
}

Search_result Listing_engine::Search_entries(const Listing_options& options,
                                             std::string_view folder) {
  return services_.search.Search(folder, options.Mask, Search_filter::Any_entry,
                                 Details_needed(options));
}

Walked_entries Listing_engine::Walk_entries(const Listing_options& options, std::string_view folder,
                                            Folder_link link) {
  return services_.search.Walk_folder(folder, link, options.Mask, Search_filter::Any_entry,
                                      Details_needed(options));
}

void Listing_engine::Keep_unreadable(Unreadable_entry::Kind kind, const Listing_error& failure,
                                     std::string_view path) {
  Listing_error named = failure.Path().empty() ? failure.With_path(std::string(path)) : failure;
  // An entry is named once, however many of its reads failed: a folder whose details could not
  // be read in its parent cannot be read itself either.
  if (!unreadable_paths_.insert(named.Path()).second) return;
  unreadable_entries_.push_back({kind, std::move(named)});
}

void Listing_engine::Keep_entries_without_details(const Search_result& entries) {
  for (const auto& [position, failure] : entries.Details_not_read()) {
    const auto entry = entries[position];
    if (Is_dot_name(entry.name)) continue;
    Keep_unreadable(
        entry.Is_folder() ? Unreadable_entry::Kind::Folder : Unreadable_entry::Kind::File, failure,
        {});
  }
}

void Listing_engine::Report_unreadable_entries() {
  result_.unreadable_entries = std::exchange(unreadable_entries_, {});
}

std::string Listing_engine::Joined_path(std::string_view folder, std::string_view name) const {
  // Joined without a look at how the folder ends, so that the root and "x" give "//x".
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  path += services_.path_separator;
  path.append(name);
  return path;
}

}  // namespace sorvane
