#include "listing/control_characters.h"

namespace sorvane {

void Append_without_control_characters(std::string& out, std::string_view text) {
  // Names seldom hold a control character: the runs between them are copied at once.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Control_character_length(text, i);
    if (length == 0) {
      ++i;
      continue;
    }
    out.append(text.substr(run, i - run));
    out += '?';
    i += length;
    run = i;
  }
  out.append(text.substr(run));
}

}  // namespace sorvane
