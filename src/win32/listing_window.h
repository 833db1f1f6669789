#pragma once

#include <windows.h>

#include <memory>

#include "ui/listing_window_lines.h"

namespace sorvane {

class Listing_text_area;

// The listing window: the lines of a string-list run in an editable text area, shown modally.
// Its lines (Listing_window_lines) stay after the window is closed, until the next string-list
// run clears them.
class Listing_window final : private Listing_window_view {
 public:
  Listing_window(HINSTANCE instance, HWND owner);
  ~Listing_window() override;
  Listing_window(const Listing_window&) = delete;
  Listing_window& operator=(const Listing_window&) = delete;

  Listing_window_lines& Lines() { return lines_; }
  HWND Handle() const;
  // For tests: the text area, to read what it shows and to drive it.
  Listing_text_area& Text_area() const;

 private:
  Blocks Text_area_lines() const override;
  void Show_in_text_area(Blocks blocks) override;
  void Show_modally() override;

  struct State;
  std::unique_ptr<State> state_;
  Listing_window_lines lines_{*this};
};

}  // namespace sorvane
