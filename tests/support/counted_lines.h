#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "listing/listing_lines.h"

namespace sorvane::testing {

// A million lines that make themselves, "piste 0.mp3" to "piste 999999.mp3", counting how many
// were made: a window that makes only the lines in sight makes few.
class Counted_lines : public Listing_lines {
 public:
  std::size_t Count() const override { return 1'000'000; }
  void Append_line(std::size_t index, std::string& out) const override {
    ++made;
    out += "piste " + std::to_string(index) + ".mp3";
  }
  std::vector<std::size_t> Longest_lines(std::size_t) const override { return {999'999}; }
  mutable int made = 0;
};

}  // namespace sorvane::testing
