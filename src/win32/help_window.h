#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>

namespace sorvane {

// The help window: usage notes and Sorvane's picture, shown modally by the main window's help
// button. It has no behaviour of its own. Created hidden with the main window, it lives until
// the program ends.
class Help_window {
 public:
  Help_window(HINSTANCE instance, HWND owner);
  ~Help_window();
  Help_window(const Help_window&) = delete;
  Help_window& operator=(const Help_window&) = delete;

  // Shows the window with its owner disabled and returns when the user has closed it; the
  // owner then has the focus again.
  void Show_modally();
  HWND Handle() const;

  // For tests: the label of the note at `index` in the notes' table.
  HWND Note_label(std::size_t index) const;
  // For tests: the picture's box in the client area, the picture drawn from its top-left.
  RECT Picture_place() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sorvane
