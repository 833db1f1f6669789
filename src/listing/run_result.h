#pragma once

#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "listing/listing_options.h"

namespace sorvane {

// What is left to do once the engine has returned, by the front end, on its own thread: the
// listing window to show, the listing file to offer for opening, the failure to report.
struct Run_result {
  Output_kind kind = Output_kind::Text_file;
  // A string-list run that yielded: its lines are to be shown.
  bool show_listing_lines = false;
  // The listing file, put in place; empty when the run wrote none.
  std::string listing_file;
  // The sub-folders and tracks that could not be read, in listing order: the run ends as that
  // failure once its lines are shown, and its listing file is not offered.
  std::vector<Unreadable_entry> unreadable_entries;
  // Dates were asked for and some entry's could not be shown (a year before 1 or after 9999, a
  // time the system could not convert): its line or record has none, as if it had no date.
  bool dates_left_out = false;
};

}  // namespace sorvane
