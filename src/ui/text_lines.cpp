/*
 * Stores lines as one newline-joined string plus the offset where each starts, so that reading a
 * line needs no scan.
 */
#include "ui/text_lines.h"

#include <algorithm>
#include <utility>

namespace sorvane {

Text_lines::Text_lines(std::string utf8_lines) : text_(std::move(utf8_lines)) {
  starts_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
  starts_.push_back(0);
  for (auto end = text_.find('\n'); end != std::string::npos; end = text_.find('\n', end + 1)) {
    starts_.push_back(end + 1);
  }
}

void Text_lines::Append(std::string_view line) {
  // Tests the starts, not the text: after one empty line the text is still empty, yet the next
  // line needs its break.
  if (!starts_.empty()) text_ += '\n';
  starts_.push_back(text_.size());
  text_.append(line);
}

std::string_view Text_lines::Line(std::size_t index) const {
  const std::size_t start = starts_[index];
  const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

}  // namespace sorvane
