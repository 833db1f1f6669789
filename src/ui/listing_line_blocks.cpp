/*
 * Presents several blocks of lines as one numbered sequence. The constructor turns the blocks'
 * counts into running starts, which translate between an index in the whole and a block with an
 * index of its own.
 */
#include "ui/listing_line_blocks.h"

#include <algorithm>
#include <utility>

namespace sorvane {

Listing_line_blocks::Listing_line_blocks(Blocks blocks) : blocks_(std::move(blocks)) {
  // Counts are taken once, so a held block must not change its number of lines, or the later
  // starts no longer fit.
  for (const auto& block : blocks_) {
    starts_.push_back(count_);
    count_ += block->Count();
  }
}

std::string Listing_line_blocks::Line(std::size_t index) const {
  std::string line;
  if (index >= count_) return line;
  const auto start = std::upper_bound(starts_.begin(), starts_.end(), index) - 1;
  blocks_[static_cast<std::size_t>(start - starts_.begin())]->Append_line(index - *start, line);
  return line;
}

std::string Listing_line_blocks::Joined(const std::string& separator) const {
  std::string text;
  // A flag, not a test for empty text, since an empty first line still needs its separator.
  bool first = true;
  for (const auto& block : blocks_) {
    for (std::size_t index = 0; index < block->Count(); ++index) {
      if (!first) text += separator;
      first = false;
      block->Append_line(index, text);
    }
  }
  return text;
}

std::vector<std::size_t> Listing_line_blocks::Longest_lines(std::size_t how_many) const {
  // Each block proposes its own longest; the longest of them all by bytes are kept.
  std::vector<std::pair<std::size_t, std::size_t>> candidates;  // index, length in bytes
  for (std::size_t which = 0; which < blocks_.size(); ++which) {
    for (const std::size_t index : blocks_[which]->Longest_lines(how_many)) {
      candidates.emplace_back(starts_[which] + index, Line(starts_[which] + index).size());
    }
  }
  std::vector<std::size_t> longest;
  // Longest_of gives positions among the candidates, which are mapped back to line indices.
  for (const std::size_t chosen : Longest_of(candidates.size(), how_many,
                                             [&](std::size_t i) { return candidates[i].second; })) {
    longest.push_back(candidates[chosen].first);
  }
  return longest;
}

}  // namespace sorvane
