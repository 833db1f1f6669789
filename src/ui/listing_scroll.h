#pragma once

#include <cstddef>

#include "ui/listing_view_keys.h"

namespace sorvane {

// Where the listing window's light view stands in its lines: the first line in sight, and how
// far the lines are scrolled to the right, in the view's pixels. The view gives the measures
// of its lines and of itself; the place always lies within them: the last line no higher than
// the bottom, the right end of the widest line no further left than the view's right edge.
class Listing_scroll {
 public:
  struct Measures {
    std::size_t line_count = 0;
    std::size_t lines_per_page = 1;  // the lines that fit in the view whole, at least one
    int text_width = 0;              // the widest line known, with the margin on either side
    int view_width = 0;
    int column_step = 1;  // a step sideways: two average characters, as an editor takes
  };

  // New measures; the place is kept, brought within them.
  void Measure(const Measures& measures);
  const Measures& Measured() const { return measures_; }

  std::size_t First_line() const { return first_line_; }
  int Left() const { return left_; }
  // The furthest places: the last line at the bottom, the widest line's end at the right.
  std::size_t Last_first_line() const;
  int Last_left() const;

  // Moves to a place, brought within the measures. True when the place changed.
  bool Scroll_to(std::ptrdiff_t first_line, std::ptrdiff_t left);
  bool Scroll_lines(std::ptrdiff_t lines) {
    return Scroll_to(static_cast<std::ptrdiff_t>(first_line_) + lines, left_);
  }
  // The moves of the view's keys (Action_of): true when the place changed; any other action
  // leaves it.
  bool Act(Listing_key_action action);

 private:
  Measures measures_;
  std::size_t first_line_ = 0;
  int left_ = 0;
};

}  // namespace sorvane
