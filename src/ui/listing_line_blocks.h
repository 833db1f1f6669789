#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "listing/listing_lines.h"

namespace sorvane {

// The listing window's lines as they came: blocks of lines, one after the other, each made only
// when it is wanted. Reading a line finds its block by a binary search over the blocks' starts,
// so that a million lines cost nothing until they are shown.
class Listing_line_blocks {
 public:
  using Blocks = std::vector<std::shared_ptr<const Listing_lines>>;

  Listing_line_blocks() = default;
  explicit Listing_line_blocks(Blocks blocks);

  const Blocks& Held() const { return blocks_; }
  std::size_t Count() const { return count_; }
  // The line at `index` in UTF-8; empty past the end.
  std::string Line(std::size_t index) const;
  // Every line, joined by `separator`.
  std::string Joined(const std::string& separator) const;
  // The indices of up to `how_many` lines among the longest of every block.
  std::vector<std::size_t> Longest_lines(std::size_t how_many) const;
  // The lines measured first for the width of the widest, the longest by bytes: with a
  // proportional font a slightly shorter line may still be wider, and the view widens its
  // horizontal bar when it draws one.
  std::vector<std::size_t> Widest_line_candidates() const { return Longest_lines(64); }

 private:
  Blocks blocks_;
  std::vector<std::size_t> starts_;  // the index of each block's first line
  std::size_t count_ = 0;
};

}  // namespace sorvane
