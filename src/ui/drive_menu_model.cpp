#include "ui/drive_menu_model.h"

#include "names/utf8_decoding.h"
#include "ui/letter_or_number.h"

namespace sorvane {

std::string Drive_item_text(std::string_view root, char path_separator) {
  // The last name of a drive letter's root is the letter and its colon ("c:" of "c:\").
  std::string_view named = root;
  if (!named.empty() && named.back() == path_separator) named.remove_suffix(1);
  const std::size_t last_name =
      named.rfind(path_separator) == std::string_view::npos ? 0 : named.rfind(path_separator) + 1;
  std::string text;
  bool marked = false;
  std::size_t pos = 0;
  while (pos < root.size()) {
    const Decoded_character decoded = Decode_utf8(root, pos);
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

const std::vector<Drive_menu_entry>& Drive_menu_model::Rebuild() {
  entries_.clear();
  for (Drive_item& drive : drives_.Drives()) {
    std::string text = Drive_item_text(drive.caption, path_separator_);
    entries_.push_back({std::move(text), std::move(drive.caption), drive.tag});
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
