#pragma once

#include <exception>
#include <functional>
#include <string>

#include "listing/listing_options.h"
#include "listing/listing_questions.h"
#include "listing/run_stop.h"

namespace sorvane {

// The main window's option boxes, by role.
enum class Option_box { Sub_folders, Ordered, File_size, Time_stamp, Duration };

// How a run that worked off the windows' thread ended.
struct Run_end {
  std::exception_ptr failure;  // what the run threw, nothing when it went through
  bool close_asked = false;    // the window's close box was pressed while it worked
};

// The main window as its presenter sees it: each toolkit's window serves it with its controls.
// Besides the run's questions, it only reads and sets controls; it decides nothing.
class Main_window_view : public Listing_questions {
 public:
  // The output kind's radio buttons; none is checked until the window is first activated.
  virtual bool Is_kind_checked(Output_kind kind) const = 0;
  virtual void Check_kind(Output_kind kind) = 0;
  virtual bool Is_option_checked(Option_box box) const = 0;
  virtual void Show_option_box(Option_box box, bool visible) = 0;
  // The mask as typed, and the folder selected in the tree as the system names it.
  virtual std::string Mask_text() const = 0;
  virtual std::string Selected_folder() const = 0;
  // Shows `folder` (an absolute path) selected in the tree, on the drive that holds it.
  virtual void Show_folder(const std::string& folder) = 0;

  // Runs `work` off the windows' thread and returns once it has ended. Meanwhile the windows go
  // on painting and the main window is busy: its input held back so that no option changes
  // under the run, and Escape and its close box requesting `stop`.
  virtual Run_end Run_while_busy(Stop_request& stop, const std::function<void()>& work) = 0;

  // A modal error box with the stop icon and an OK button.
  virtual void Show_error_box(const std::string& title, const std::string& text) = 0;
  virtual void Close_window() = 0;
};

}  // namespace sorvane
