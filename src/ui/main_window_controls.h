#pragma once

#include <span>
#include <string_view>

namespace sorvane {

// The main window's controls as data, from which each toolkit's view builds the window and
// against which the tests check it.

enum class Control_kind {
  Push_button,
  Folder_tree,
  Label,
  Line_edit,
  Tool_button,
  Radio_button,
  Check_box,
  Progress_bar,
};

// The main window's controls, by role.
enum class Control_role {
  Drive_button,
  Folder_tree,
  Mask_label,
  Mask_box,
  Run_button,
  Help_button,
  Text_kind,
  Html_kind,
  String_list_kind,
  Sub_folders_box,
  Ordered_box,
  File_size_box,
  Time_stamp_box,
  Duration_box,
  Author_label,
  Progress_bar,
};

struct Control_rectangle {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct Control_row {
  Control_role role;
  std::string_view name;  // the toolkit's name of the control
  Control_kind kind;
  // In the window's client area. A label, radio button or check box keeps its place but grows to
  // the right where the font needs more room for its caption.
  Control_rectangle rectangle;
  std::string_view caption;
  int tab_position;      // the place in the tab order from 0, -1 when outside it
  int font_pixel_size;   // 0: the window's font
  bool initially_shown;  // the progress bar shows during a sub-folder run only
};

// The window itself: its name, title, place and size (its client area, on the screen).
struct Main_window_frame {
  std::string_view name = "main_window";
  std::string_view title = "Sorvane";
  Control_rectangle rectangle{330, 244, 415, 706};
  // The option boxes' timer, in milliseconds.
  int timer_interval_ms = 500;
};
inline constexpr Main_window_frame Main_frame{};

// Every control, in the order the window creates them.
std::span<const Control_row> Main_window_controls();
const Control_row& Main_window_control(Control_role role);

}  // namespace sorvane
