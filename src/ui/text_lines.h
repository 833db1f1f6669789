#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_lines.h"

namespace sorvane {

// Lines held as text, in UTF-8 and in one piece with the start of every line: the listing
// window's own text, and lines added one by one.
class Text_lines final : public Listing_lines {
 public:
  Text_lines() = default;
  // The lines of a text joined by "\n"; an empty text is one empty line.
  explicit Text_lines(std::string utf8_lines);

  void Append(std::string_view line);

  std::size_t Count() const override { return starts_.size(); }
  void Append_line(std::size_t index, std::string& out) const override { out += Line(index); }
  std::string_view Line(std::size_t index) const;

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
};

}  // namespace sorvane
