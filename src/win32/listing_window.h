#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "listing/listing_lines.h"

namespace sorvane {

class Listing_text_area;

// The listing window: the lines of a string-list run in an editable text area, shown modally.
// The lines stay after the window is closed, until the next string-list run clears them.
class Listing_window {
 public:
  Listing_window(HINSTANCE instance, HWND owner);
  ~Listing_window();
  Listing_window(const Listing_window&) = delete;
  Listing_window& operator=(const Listing_window&) = delete;

  // The listing lines: cleared at once, gathered as they come (from the windows' thread), and
  // shown when the window is, without a freeze for a long listing.
  void Clear_lines();
  void Add_line(std::string_view line);
  void Add_lines(std::shared_ptr<const Listing_lines> lines);
  // Shows the window with its owner disabled and returns when the user has closed it.
  void Show_lines_modally();
  HWND Handle() const;

  // For tests: the text area, to read what it shows and to drive it.
  Listing_text_area& Text_area() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sorvane
