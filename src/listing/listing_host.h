#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_lines.h"

namespace sorvane {

// What the engine asks of the front end that drives it: the main window, a test, or the
// command line. The engine includes no widget: this is all it knows of the screen.
class Listing_host {
 public:
  virtual ~Listing_host() = default;

  // The save dialog: the chosen full path, or nothing when the user cancels.
  virtual std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                           std::string_view filter) = 0;

  // The listing lines (the listing window's text area).
  virtual void Clear_listing_lines() = 0;
  virtual void Add_listing_line(std::string_view line) = 0;
  // Adds lines that are made when wanted; the host may keep them as long as it likes. A host
  // that keeps text adds them one by one, as this does.
  virtual void Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
    std::string line;
    for (std::size_t index = 0; index < lines->Count(); ++index) {
      line.clear();
      lines->Append_line(index, line);
      Add_listing_line(line);
    }
  }
  // Shows the listing window modally; returns when the user has closed it.
  virtual void Show_listing_lines_modally() = 0;

  // A modal question with Yes (the default) and No and no icon; true on Yes.
  virtual bool Ask_yes_no(std::string_view title, std::string_view question) = 0;

  // Does the main window's pending repaint at once.
  virtual void Repaint_main_window_now() = 0;

  // The progress bar of the sub-folder run: shown with a maximum and position 0, stepped by
  // one as each sub-folder begins (and repainted so that the user sees it move), hidden at the end.
  virtual void Show_progress(int maximum) = 0;
  virtual void Step_progress() = 0;
  virtual void Hide_progress() = 0;
};

}  // namespace sorvane
