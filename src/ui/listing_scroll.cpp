/*
 * Keeps the scroll place of a view within its measures. New measures and key moves alike go
 * through Scroll_to, the one place that changes the first line and the left offset, so both are
 * limited there by the two furthest places.
 */
#include "ui/listing_scroll.h"

#include <algorithm>

namespace sorvane {

void Listing_scroll::Measure(const Measures& measures) {
  measures_ = measures;
  // A page of at least one line and a step of at least one pixel keep the page and column keys
  // from asking for no movement.
  measures_.lines_per_page = std::max<std::size_t>(1, measures.lines_per_page);
  measures_.column_step = std::max(1, measures.column_step);
  Scroll_to(static_cast<std::ptrdiff_t>(first_line_), left_);
}

std::size_t Listing_scroll::Last_first_line() const {
  const std::size_t page = measures_.lines_per_page;
  // Comparing first keeps the unsigned subtraction from wrapping when all the lines fit.
  return measures_.line_count > page ? measures_.line_count - page : 0;
}

int Listing_scroll::Last_left() const {
  return std::max(0, measures_.text_width - measures_.view_width);
}

// Places are signed so that a move may overshoot: one line up from 0 asks for -1 and is brought
// back to 0, which returns false.
bool Listing_scroll::Scroll_to(std::ptrdiff_t first_line, std::ptrdiff_t left) {
  const auto last_first = static_cast<std::ptrdiff_t>(Last_first_line());
  const auto new_first =
      static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(first_line, 0, last_first));
  const auto new_left = static_cast<int>(std::clamp<std::ptrdiff_t>(left, 0, Last_left()));
  if (new_first == first_line_ && new_left == left_) return false;
  first_line_ = new_first;
  left_ = new_left;
  return true;
}

bool Listing_scroll::Act(Listing_key_action action) {
  const auto first = static_cast<std::ptrdiff_t>(first_line_);
  const auto page = static_cast<std::ptrdiff_t>(measures_.lines_per_page);
  const std::ptrdiff_t step = measures_.column_step;
  switch (action) {
    case Listing_key_action::Line_up:
      return Scroll_to(first - 1, left_);
    case Listing_key_action::Line_down:
      return Scroll_to(first + 1, left_);
    case Listing_key_action::Page_up:
      return Scroll_to(first - page, left_);
    case Listing_key_action::Page_down:
      return Scroll_to(first + page, left_);
    case Listing_key_action::Column_left:
      return Scroll_to(first, left_ - step);
    case Listing_key_action::Column_right:
      return Scroll_to(first, left_ + step);
    case Listing_key_action::Line_start:
      return Scroll_to(first, 0);
    case Listing_key_action::Line_end:
      return Scroll_to(first, Last_left());
    case Listing_key_action::Text_start:
      return Scroll_to(0, 0);
    case Listing_key_action::Text_end:
      // Unlike Line_end, this also returns to the left end.
      return Scroll_to(static_cast<std::ptrdiff_t>(Last_first_line()), 0);
    case Listing_key_action::None:
    case Listing_key_action::Hand_to_editor:
      break;
  }
  return false;
}

}  // namespace sorvane
