/*
 * Ranks the lines by their length in bytes, making each in turn in one reused buffer.
 */
#include "listing/listing_lines.h"

namespace sorvane {

std::vector<std::size_t> Listing_lines::Longest_lines(std::size_t how_many) const {
  std::string line;
  return Longest_of(Count(), how_many, [&](std::size_t index) {
    line.clear();
    Append_line(index, line);
    return line.size();
  });
}

}  // namespace sorvane
