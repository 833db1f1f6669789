#pragma once

#include <string>

namespace sorvane {

// What a run produces: a text file, an HTML file, or the lines of the listing window.
enum class TOutput_kind { Text_file, Html_file, String_list };

// The options of one run, taken from the main window's controls when the search button is
// pressed. The engine reads them from this snapshot only, never from the widgets.
struct TListing_options {
  TOutput_kind Output_kind = TOutput_kind::Text_file;
  bool Ordered = false;
  bool With_size = false;
  bool With_date = false;
  bool With_duration = false;
  bool Browse_sub_folders = false;
  // The wildcard mask as typed, possibly empty; it is searched whole as one pattern.
  std::string Mask = "*.*";
  // The selected folder: an absolute path without a trailing "/", except "/" itself.
  std::string Directory;
};

}  // namespace sorvane
