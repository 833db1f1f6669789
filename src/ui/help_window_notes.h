#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ui/main_window_controls.h"

namespace sorvane {

// The help window as data, from which each toolkit's view builds it: usage notes and Sorvane's
// picture, with no behaviour of its own.

// One note: a line of plain text, which keeps its place but grows to the right where the font
// needs more room.
struct Help_note {
  std::string_view name;  // the toolkit's name of the note
  Control_rectangle rectangle;
  std::string_view text;  // Sorvane's own, trailing spaces included
};

struct Help_window_frame {
  std::string_view name = "help_window";
  std::string_view title = "Utilisation de Sorvane";
  Control_rectangle rectangle{353, 329, 665, 188};
  // The picture, drawn unscaled from the top-left corner of its place.
  std::string_view picture_name = "picture";
  Control_rectangle picture{608, 8, 33, 33};
};
inline constexpr Help_window_frame Help_frame{};

// The notes, from the top of the window down.
std::span<const Help_note> Help_window_notes();

// The help window laid out at `dpi`, its notes' texts taking `text_widths` (one a note, in the
// window's font at that density, trailing spaces included). A note keeps its place and grows to
// the right where its text needs more room; one grown into the picture's rows pushes the picture
// to its right rather than run under it; and a window that would cut a note or the picture
// widens, keeping the notes' left margin at the right of the widest. Where everything fits the
// table's window, nothing moves.
struct Help_window_layout {
  std::vector<Control_rectangle> notes;
  Control_rectangle picture;
  int client_width = 0;
  int client_height = 0;
};
Help_window_layout Lay_out_help_window(int dpi, std::span<const int> text_widths);

}  // namespace sorvane
