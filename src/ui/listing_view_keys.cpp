/*
 * Decides whether a key press moves the view, goes to the editor or is left to the toolkit.
 * Action_of sorts out the editing keys first and leaves the rest to Move_of; Press_of_character
 * turns a typed character into a press that Action_of can take.
 */
#include "ui/listing_view_keys.h"

namespace sorvane {

namespace {

Listing_key_action Move_of(Listing_key key, bool control) {
  switch (key) {
    case Listing_key::Up:
      return Listing_key_action::Line_up;
    case Listing_key::Down:
      return Listing_key_action::Line_down;
    case Listing_key::Page_up:
      return Listing_key_action::Page_up;
    case Listing_key::Page_down:
      return Listing_key_action::Page_down;
    case Listing_key::Left:
      return Listing_key_action::Column_left;
    case Listing_key::Right:
      return Listing_key_action::Column_right;
    case Listing_key::Home:
      // Control matters only for Home and End; the other moves are the same with or without it.
      return control ? Listing_key_action::Text_start : Listing_key_action::Line_start;
    case Listing_key::End:
      return control ? Listing_key_action::Text_end : Listing_key_action::Line_end;
    default:
      return Listing_key_action::None;
  }
}

// Compares capitals only, so a press must carry its letter as a capital to be recognised.
bool Is_editing_letter(char letter) {
  return letter == 'A' || letter == 'V' || letter == 'X' || letter == 'Z';
}

}  // namespace

Listing_key_action Action_of(const Listing_key_press& press) {
  // Tested before the key, so Alt with Shift or Control gives None too.
  if (press.alt) return Listing_key_action::None;
  switch (press.key) {
    case Listing_key::Text:
      return press.control ? Listing_key_action::None : Listing_key_action::Hand_to_editor;
    case Listing_key::Backspace:
    case Listing_key::Delete:
    case Listing_key::Return:
      return Listing_key_action::Hand_to_editor;
    case Listing_key::Insert:
      return press.shift && !press.control ? Listing_key_action::Hand_to_editor
                                           : Listing_key_action::None;
    case Listing_key::Letter:
      return press.control && Is_editing_letter(press.letter) ? Listing_key_action::Hand_to_editor
                                                              : Listing_key_action::None;
    case Listing_key::Tab:
    case Listing_key::Other:
      return Listing_key_action::None;
    // Only the eight moving keys reach this point. Shift overrides the move, even with Control:
    // Shift+End goes to the editor instead of scrolling to the line's end.
    default: {
      const Listing_key_action move = Move_of(press.key, press.control);
      return press.shift ? Listing_key_action::Hand_to_editor : move;
    }
  }
}

Listing_key_press Press_of_character(char32_t character) {
  switch (character) {
    case U'\b':
      return {Listing_key::Backspace};
    case U'\t':
      return {Listing_key::Tab};
    case U'\r':
    case U'\n':
      return {Listing_key::Return};
    default:
      break;
  }
  // Codes 8, 9, 10 and 13 have already returned above as keys, so Ctrl+H typed as a character
  // counts as Backspace. 0x16 becomes 'V' with Control, which goes to the editor; 0x03 becomes
  // 'C', which does not.
  if (character >= 0x01 && character <= 0x1A) {
    return {Listing_key::Letter, static_cast<char>('A' + (character - 1)), false, true};
  }
  // Takes the control codes left over, such as 0 and 0x1B, so that they are not handed to the
  // editor as text.
  if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0)) {
    return {Listing_key::Other};
  }
  return {Listing_key::Text};
}

}  // namespace sorvane
