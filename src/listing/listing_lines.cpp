#include "listing/listing_lines.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace sorvane {

std::vector<std::size_t> Listing_lines::Longest_lines(std::size_t how_many) const {
  // A small heap of the longest seen so far, the shortest of them on top.
  using Length_and_index = std::pair<std::size_t, std::size_t>;
  std::vector<Length_and_index> longest;
  const auto longer_first = std::greater<Length_and_index>();
  std::string line;
  for (std::size_t index = 0; index < Count() && how_many > 0; ++index) {
    line.clear();
    Append_line(index, line);
    if (longest.size() == how_many && line.size() <= longest.front().first) continue;
    longest.emplace_back(line.size(), index);
    std::push_heap(longest.begin(), longest.end(), longer_first);
    if (longest.size() > how_many) {
      std::pop_heap(longest.begin(), longest.end(), longer_first);
      longest.pop_back();
    }
  }
  std::vector<std::size_t> indices;
  for (const auto& [length, index] : longest) indices.push_back(index);
  return indices;
}

}  // namespace sorvane
