#include "listing/listing_engine.h"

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
  return {".txt", "*.txt", ".txt"};
}

// Sizes and dates cost a stat per entry: only the listing lines ever show them.
Entry_details Details_needed(const TListing_options& options) {
  const bool shows_details = options.Output_kind == TOutput_kind::String_list &&
                             !options.With_duration && (options.With_size || options.With_date);
  return shows_details ? Entry_details::Size_and_time : Entry_details::Names_only;
}

}  // namespace

std::string Joined_path(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  path += Path_separator;
  path.append(name);
  return path;
}

Listing_engine::Listing_engine(Listing_host& host, Listing_services services)
    : host_(host), services_(std::move(services)) {}

void Listing_engine::Enumerer_les_fichiers_du_repertoire(const TListing_options& options) {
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
  }
}

std::optional<Listing_engine::Open_listing_file> Listing_engine::Choose_and_create_listing_file(
    TOutput_kind kind) {
  const auto settings = File_settings_of(kind);
  auto file_name = host_.Ask_listing_file_name(settings.default_ext, settings.filter);
  if (!file_name) return std::nullopt;
  auto file = services_.files.Create(*file_name);
  return Open_listing_file{std::move(*file_name),
                           std::make_unique<Listing_file_destination>(kind, std::move(file))};
}

void Listing_engine::Close_and_offer(Open_listing_file& listing, TOutput_kind kind) {
  listing.destination->Close();
  Ouvrir_avec_logiciel_associe(host_, services_.associations, services_.launcher,
                               File_settings_of(kind).offered_extension, listing.file_name);
}

Search_result Listing_engine::Search_entries(const TListing_options& options,
                                             std::string_view folder) {
  return services_.search.Search(Joined_path(folder, options.Mask), Search_filter::Any_entry,
                                 Details_needed(options));
}

}  // namespace sorvane
