#include "listing/listing_engine.h"

#include <new>
#include <utility>

#include "listing/offer_to_open.h"

namespace sorvane {

namespace {

struct Kind_file_settings {
  std::string_view default_ext;
  std::string_view filter;
  std::string_view offered_extension;
};

Kind_file_settings File_settings_of(TOutput_kind kind) {
  if (kind == TOutput_kind::Html_file) return {".html", "*.htm", ".htm"};
  if (kind == TOutput_kind::Csv_file) return {".csv", "*.csv", ".csv"};
  if (kind == TOutput_kind::Json_file) return {".json", "*.json", ".json"};
  return {".txt", "*.txt", ".txt"};
}

// Sizes and dates cost a stat per entry: only the listing lines and the records ever show them.
Entry_details Details_needed(const TListing_options& options) {
  if (Is_record_kind(options.Output_kind)) {
    return options.With_size || options.With_date ? Entry_details::Size_and_time
                                                  : Entry_details::Names_only;
  }
  const bool shows_details = options.Output_kind == TOutput_kind::String_list &&
                             !options.With_duration && (options.With_size || options.With_date);
  return shows_details ? Entry_details::Size_and_time : Entry_details::Names_only;
}

}  // namespace

Listing_engine::Listing_engine(Listing_host& host, Listing_services services)
    : host_(host), services_(std::move(services)) {}

void Listing_engine::Enumerer_les_fichiers_du_repertoire(const TListing_options& options,
                                                         const Stop_request& stop) {
  // The caller's request lives for this call only.
  stop_ = &stop;
  const struct Forget_stop {
    const Stop_request*& stop;
    ~Forget_stop() { stop = &Stop_request::Never(); }
  } forget{stop_};
  try {
    Run(options);
  } catch (const std::bad_alloc&) {
    throw Listing_error::With_text(Out_of_memory_text);
  }
}

void Listing_engine::Run(const TListing_options& options) {
  unreadable_entries_.clear();
  Refuse_mask_with_separator(options.Mask);
  if (options.Browse_recursively) {
    Recurse_whole_tree(options);
    return;
  }
  if (Is_record_kind(options.Output_kind)) {
    Record_run(options);
    return;
  }
  if (options.Browse_sub_folders) {
    Recurse_sub_directory(options);
    return;
  }
  switch (options.Output_kind) {
    case TOutput_kind::Text_file:
      Flat_text_run(options);
      break;
    case TOutput_kind::Html_file:
      Flat_html_run(options);
      break;
    case TOutput_kind::String_list:
      Flat_string_list_run(options);
      break;
    case TOutput_kind::Csv_file:
    case TOutput_kind::Json_file:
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

std::optional<std::string> Listing_engine::Ask_listing_file_name(TOutput_kind kind) {
  const auto settings = File_settings_of(kind);
  return host_.Ask_listing_file_name(settings.default_ext, settings.filter);
}

Listing_engine::Open_listing_file Listing_engine::Create_listing_file(TOutput_kind kind,
                                                                      std::string file_name) {
  auto file = services_.files.Create(file_name);
  return {std::move(file_name), std::make_unique<Listing_file_destination>(kind, std::move(file))};
}

void Listing_engine::Close_and_offer(Open_listing_file& listing, TOutput_kind kind) {
  // The last moment a stop keeps the earlier file: once closed, the listing is in its place.
  Stop_if_requested();
  // Whole for every entry that could be read, the listing is put in place; but it is not
  // offered for opening when the run ends as the failure it then is.
  listing.destination->Close();
  Offer_closed_listing(listing.file_name, kind);
}

void Listing_engine::Offer_closed_listing(const std::string& file_name, TOutput_kind kind) {
  Report_unreadable_entries();
  Ouvrir_avec_logiciel_associe(host_, services_.associations, services_.launcher,
                               File_settings_of(kind).offered_extension, file_name);
}

Search_result Listing_engine::Search_entries(const TListing_options& options,
                                             std::string_view folder) {
  return services_.search.Search(folder, options.Mask, Search_filter::Any_entry,
                                 Details_needed(options));
}

void Listing_engine::Keep_unreadable(Unreadable_entry::Kind kind, const Listing_error& failure,
                                     std::string_view path) {
  unreadable_entries_.push_back(
      {kind, failure.Path().empty() ? failure.With_path(std::string(path)) : failure});
}

void Listing_engine::Report_unreadable_entries() {
  if (unreadable_entries_.empty()) return;
  throw Unreadable_entries_error(std::exchange(unreadable_entries_, {}));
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
