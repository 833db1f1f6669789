#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/listing_line_blocks.h"
#include "ui/listing_scroll.h"
#include "win32/window_handles.h"

namespace sorvane {

// Shows a listing's lines without an edit control: only the lines in sight are made, decoded
// and drawn, so that a listing of a million lines is ready at once and scrolls freely, where an
// edit control would lay out the whole text first. Lines are not wrapped; the horizontal bar
// covers the widest line met so far. Both bars always show, as in the editor that takes over.
// The view does not edit: a click in the text, or a key or command that would change or select
// text (Listing_key_action), is handed, before anything else is done with it, to
// `editing_asked`, so that an editor can take over at the same place and handle that very
// message.
class Listing_lines_view {
 public:
  using Editing_asked = std::function<void(UINT message, WPARAM wparam, LPARAM lparam)>;

  Listing_lines_view(HINSTANCE instance, HWND parent, Editing_asked editing_asked);
  ~Listing_lines_view();
  Listing_lines_view(const Listing_lines_view&) = delete;
  Listing_lines_view& operator=(const Listing_lines_view&) = delete;

  HWND Handle() const { return window_.get(); }
  // Shows the blocks' lines from the top.
  void Set_lines(Listing_line_blocks::Blocks blocks);
  const Listing_line_blocks& Lines() const { return lines_; }
  // The font is the caller's and must outlive its use. `origin` is where the first line in sight
  // starts, in the client area: the editor's formatting rectangle, so that the text does not
  // move when the editor takes over; its left is also left empty at the right of the text.
  void Set_font(HFONT font, POINT origin);
  POINT Origin() const { return origin_; }

  std::size_t First_line_in_sight() const { return scroll_.First_line(); }
  int Left_in_sight() const { return scroll_.Left(); }  // pixels scrolled to the right
  int Line_height() const { return line_height_; }
  int Average_char_width() const { return average_char_width_; }
  // The lines drawn now, from the top, those cut at the bottom included.
  std::vector<std::wstring> Lines_in_sight() const;
  // Where the character at `column` (in UTF-16 units) of `line` is drawn: the top-left corner
  // of its cell in the client area, as an edit control places it.
  POINT Place_of(std::size_t line, std::size_t column) const;

 private:
  LRESULT On_message(UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc, const RECT& area);
  void Scroll_to(std::ptrdiff_t first_line, std::ptrdiff_t left);
  void Act(Listing_key_action action);
  void Scroll_vertically(WORD request);
  void Scroll_horizontally(WORD request);
  void Measure();
  void Measure_widest_line();
  int Width_of(const std::wstring& line, HDC dc) const;

  Editing_asked editing_asked_;
  Listing_line_blocks lines_;
  Listing_scroll scroll_;
  HFONT font_ = nullptr;
  POINT origin_{4, 0};
  int line_height_ = 13;
  int average_char_width_ = 6;
  int tab_width_ = 48;
  int widest_line_ = 0;  // pixels
  Window_handle window_;
};

}  // namespace sorvane
