#pragma once

#include <windows.h>

#include <string>

#include "ui/listing_line_blocks.h"
#include "ui/main_window_controls.h"
#include "win32/listing_lines_view.h"
#include "win32/window_handles.h"

namespace sorvane {

// The listing window's editable text area. Its lines are shown by a light view that is ready at
// once however long the listing; the user's first click in the text, or first key or command
// that edits or selects, brings in a multi-line edit control holding the same text at the same
// place, and that very message then acts in it. The editor stays until the lines are next
// replaced.
class Listing_text_area {
 public:
  Listing_text_area(HINSTANCE instance, HWND parent);
  ~Listing_text_area();
  Listing_text_area(const Listing_text_area&) = delete;
  Listing_text_area& operator=(const Listing_text_area&) = delete;

  // Shows the blocks' lines in the view, from the top.
  void Set_lines(Listing_line_blocks::Blocks blocks);
  // The lines held now: the editor's text once the user has edited, else the blocks given.
  Listing_line_blocks::Blocks Lines() const;
  // The font is the caller's and must outlive its use; `margin` is the empty border at the
  // left and right of the text.
  void Set_font(HFONT font, int margin);
  void Move(const Control_rectangle& place);

  bool Is_editing() const { return editing_; }
  // The control in use: the view, or the editor once the user has edited.
  HWND Handle() const;
  const Listing_lines_view& View() const { return view_; }
  // The editor's whole text; empty before the first edit.
  std::wstring Editor_text() const;

 private:
  void Start_editing(UINT message, WPARAM wparam, LPARAM lparam);
  void Make_editor();
  POINT Editor_origin() const;

  HINSTANCE instance_;
  HWND parent_;
  HFONT font_ = nullptr;
  int margin_ = 0;
  Control_rectangle place_{};
  bool editing_ = false;
  Listing_lines_view view_;
  Window_handle editor_;  // shown on the first edit, then kept for the next ones
};

}  // namespace sorvane
