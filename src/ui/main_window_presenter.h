#pragma once

#include <optional>
#include <string>

#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "listing/listing_options.h"
#include "ui/main_window_view.h"

namespace sorvane {

// Every decision of the main window, whatever toolkit draws it: the options of a run as the
// controls give them, which option boxes each kind shows, the kind checked at start-up, the run
// of the search button as a one-way conversation, and the error box of each failure.
class Main_window_presenter {
 public:
  // The view and the engine outlive the presenter. `application_title` titles the error boxes.
  Main_window_presenter(Main_window_view& view, Listing_engine& engine,
                        std::string application_title);

  // The options of a run as the controls give them now, hidden boxes included: the text kind
  // when no kind is checked.
  Listing_options Options() const;

  // The timer's rule: "Dans une liste ordonné" shows with the HTML kind only, the sizes and the
  // dates with the string list only; the other boxes always show.
  void Timer_ticked();
  // The start-up rule: the window's first activation checks the text kind; later ones do nothing.
  void Window_activated();

  // The folder the window starts on: the one named on the command line (relative to
  // `current_folder` unless absolute) when it can be shown; otherwise, after the error box of a
  // folder that cannot be (missing, not a folder, unreadable), the current folder.
  void Start(const std::optional<std::string>& folder_argument, const std::string& current_folder);
  // A folder dropped on the window (an absolute path) is selected in the tree when it can be
  // shown; otherwise its error box is shown and the tree stays as it was.
  void Folder_dropped(const std::string& folder);

  // The search button: the file name asked first (cancel ends the run there), the engine run
  // off the windows' thread, then the listing window, the failure or the offer to open. A
  // stopped run shows nothing; a close box pressed meanwhile closes the window afterwards.
  void Run_button_pressed();

  // The error box of a failure, titled with the application's title.
  void Report_failure(const Listing_error& error);

 private:
  // Shows `folder` when it can be read as a folder; otherwise reports why not. True when shown.
  bool Show_folder_if_readable(const std::string& folder);

  Main_window_view& view_;
  Listing_engine& engine_;
  std::string application_title_;
  bool activated_ = false;
};

}  // namespace sorvane
