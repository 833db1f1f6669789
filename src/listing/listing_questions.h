#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// What a run asks of the user, before the engine starts or after it has returned, never while
// it works: the save dialog, the listing window, the offer to open. A front end where nobody
// answers (the command line, a script) gives fixed answers.
class Listing_questions {
 public:
  virtual ~Listing_questions() = default;

  // The save dialog: the chosen full path, or nothing when the user cancels.
  virtual std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                           std::string_view filter) = 0;
  // Shows the listing lines that the run added, modally; returns when the user has closed them.
  virtual void Show_listing_lines_modally() = 0;
  // A modal question with Yes (the default) and No and no icon; true on Yes.
  virtual bool Ask_yes_no(std::string_view title, std::string_view question) = 0;
  // Does the main window's pending repaint at once.
  virtual void Repaint_main_window_now() = 0;
};

}  // namespace sorvane
