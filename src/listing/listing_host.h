#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/listing_lines.h"

namespace sorvane {

// What the engine tells the front end that drives it while it works: the main window, a test,
// or the command line. The engine includes no widget: this is all it knows of the screen. It
// only ever tells: nothing here answers, so that a run never waits on the user (what is asked
// of the user comes before the run or after it: Listing_questions).
class Listing_host {
 public:
  virtual ~Listing_host() = default;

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

  // Each folder of a sub-folder, whole-tree or catalogue run as its listing begins, with the
  // number of files it holds: what a line of progress on a terminal shows. Told on the run's
  // own thread.
  virtual void Folder_begun(std::string_view /*folder*/, std::size_t /*files*/) {}

  // The progress bar of the sub-folder run: shown with a maximum and position 0, stepped by
  // one as each sub-folder begins, hidden at the end.
  virtual void Show_progress(int maximum) = 0;
  virtual void Step_progress() = 0;
  virtual void Hide_progress() = 0;
};

}  // namespace sorvane
