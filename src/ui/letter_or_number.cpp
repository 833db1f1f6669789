#include "ui/letter_or_number.h"

#include <algorithm>
#include <iterator>

namespace sorvane {

namespace {

struct Code_point_range {
  char32_t first;
  char32_t last;
};

constexpr Code_point_range Letter_or_number_ranges[] = {
#include "ui/letter_or_number_ranges.inc"
};

}  // namespace

bool Is_letter_or_number(char32_t c) {
  // The first range that ends at or after `c` holds it, if any does.
  const auto* range =
      std::lower_bound(std::begin(Letter_or_number_ranges), std::end(Letter_or_number_ranges), c,
                       [](const Code_point_range& r, char32_t value) { return r.last < value; });
  return range != std::end(Letter_or_number_ranges) && range->first <= c;
}

}  // namespace sorvane
