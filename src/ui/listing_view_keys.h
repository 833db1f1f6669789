#pragma once

namespace sorvane {

// The keys of the listing window's light view, which shows the lines without editing them: the
// keys that move the view, and those that edit or select text, which hand the lines over to an
// editor that then handles that very key. One list for every toolkit.

// A key as the view tells it, whatever the toolkit calls it.
enum class Listing_key {
  Up,
  Down,
  Page_up,
  Page_down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  Backspace,
  Return,
  Tab,
  Letter,  // a letter key, with `letter` its capital
  Text,    // a printable character typed
  Other,
};

struct Listing_key_press {
  Listing_key key = Listing_key::Other;
  char letter = 0;  // 'A' to 'Z' for Listing_key::Letter
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// What a key does in the view.
enum class Listing_key_action {
  None,            // nothing of the view's: the toolkit does what it does with it
  Hand_to_editor,  // edits or selects text
  Line_up,
  Line_down,
  Page_up,
  Page_down,
  Column_left,
  Column_right,
  Line_start,  // the left end of the lines
  Line_end,    // the right end of the widest line
  Text_start,  // the first line, at the left end
  Text_end,    // the last line, at the left end
};

// Typing, Backspace, Delete and Return edit; Shift+Insert and Ctrl+V paste, Ctrl+X cuts,
// Ctrl+Z undoes and Ctrl+A selects everything; Shift with a move selects. Copying is none of
// them: the view selects nothing, so it has nothing to copy. Tab moves the focus, as in the
// window's text area, and Alt's keys belong to the window.
Listing_key_action Action_of(const Listing_key_press& press);

// A typed character as a key: the control codes of Backspace, Tab and Return as those keys,
// the other control codes as Ctrl with their letter (0x01 is Ctrl+A), a printable character as
// text. Toolkits that tell typed characters apart from keys give them so.
Listing_key_press Press_of_character(char32_t character);

}  // namespace sorvane
