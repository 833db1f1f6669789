/*
 * Turns the drives that a source reports into menu items and finds a chosen item's root again.
 * Rebuild filters and sorts the drives, then stores an item for each usable one; Root_of_tag
 * searches that stored list, so it answers for the last Rebuild and finds nothing before the
 * first.
 */
#include "ui/drive_menu_model.h"

#include <algorithm>
#include <utility>

#include "names/utf8_decoding.h"
#include "ui/letter_or_number.h"

namespace sorvane {

std::string Drive_item_text(std::string_view root, char path_separator) {
  // The last name of a drive letter's root is the letter and its colon ("c:" of "c:\").
  std::string_view named = root;
  if (!named.empty() && named.back() == path_separator) named.remove_suffix(1);
  // In "/media/usb" the last name starts at 7; in "c:", which has no separator left, at 0.
  const std::size_t last_name =
      named.rfind(path_separator) == std::string_view::npos ? 0 : named.rfind(path_separator) + 1;
  std::string text;
  bool marked = false;
  std::size_t pos = 0;
  while (pos < root.size()) {
    const Decoded_character decoded = Decode_utf8(root, pos);
    // The loop walks all of `root`, so a trailing separator stays in the text but cannot take the
    // mark.
    if (!marked && pos >= last_name && pos < named.size() && Is_letter_or_number(decoded.value)) {
      text.push_back('&');
      marked = true;
    }
    if (decoded.value == '&') text.push_back('&');
    text.append(root.substr(pos, decoded.length));
    pos += decoded.length;
  }
  return text;
}

namespace {

bool Is_usable(Drive_type type) {
  return type == Drive_type::Removable || type == Drive_type::Fixed || type == Drive_type::Remote;
}

// The index of a drive letter's root ("c:" and a separator gives 2), or nothing.
std::optional<int> Letter_index(std::string_view root, char path_separator) {
  if (root.size() != 3 || root[1] != ':' || root[2] != path_separator) return std::nullopt;
  // Setting this bit lowers an ASCII capital: "C" (0x43) becomes "c" (0x63).
  const char letter = static_cast<char>(root[0] | 0x20);
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return letter - 'a';
}

}  // namespace

const std::vector<Drive_menu_entry>& Drive_menu_model::Rebuild() {
  std::vector<Drive> usable;
  for (Drive& drive : drives_.Drives()) {
    if (Is_usable(drive.type)) usable.push_back(std::move(drive));
  }
  std::stable_sort(usable.begin(), usable.end(),
                   [](const Drive& a, const Drive& b) { return a.root < b.root; });
  entries_.clear();
  for (Drive& drive : usable) {
    // The size before the push is the new item's place, counted from 0.
    const int tag =
        Letter_index(drive.root, path_separator_).value_or(static_cast<int>(entries_.size()));
    // Made before the next line moves the root away.
    std::string text = Drive_item_text(drive.root, path_separator_);
    entries_.push_back({std::move(text), std::move(drive.root), tag});
  }
  return entries_;
}

std::optional<std::string> Drive_menu_model::Root_of_tag(int tag) const {
  for (const Drive_menu_entry& entry : entries_) {
    if (entry.tag == tag) return entry.root;
  }
  return std::nullopt;
}

}  // namespace sorvane
