#pragma once

#include <string>
#include <vector>

#include "listing/search_entry.h"

namespace sorvane {

// What a run produces: a text file, an HTML file, or the lines of the listing window; or, for
// spreadsheets and scripts, a CSV or a JSON file of the entries' raw values; or the catalogue of
// whole collections, one page to browse and search.
enum class Output_kind { Text_file, Html_file, String_list, Csv_file, Json_file, Catalogue_file };

// Whether a kind holds records of raw values rather than the listing's lines.
inline bool Is_record_kind(Output_kind kind) {
  return kind == Output_kind::Csv_file || kind == Output_kind::Json_file ||
         kind == Output_kind::Catalogue_file;
}

// What a catalogue holds besides the selected folder: the other collections it takes in, each a
// root of its own after Directory, and the moment it is made, as the front end's clock gives it.
struct Catalogue_request {
  std::vector<std::string> further_roots;
  Local_date_time made_at{};
  int made_at_utc_offset_minutes = 0;
};

// The options of one run, taken from the main window's controls when the search button is
// pressed. The engine reads them from this snapshot only, never from the widgets.
struct Listing_options {
  Output_kind Kind = Output_kind::Text_file;
  bool Ordered = false;
  bool With_size = false;
  bool With_date = false;
  bool With_duration = false;
  bool Browse_sub_folders = false;
  // The folder and every folder below it, depth first; never together with Browse_sub_folders.
  bool Browse_recursively = false;
  // The wildcard mask as typed, possibly empty; it is searched whole as one pattern.
  std::string Mask = "*.*";
  // The selected folder: an absolute path without a trailing "/", except "/" itself.
  std::string Directory;
  // The catalogue kind's other roots and moment.
  Catalogue_request Catalogue;
};

}  // namespace sorvane
