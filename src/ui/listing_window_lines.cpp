#include "ui/listing_window_lines.h"

#include <utility>

namespace sorvane {

void Listing_window_lines::Clear() {
  gathered_.clear();
  gathered_text_.reset();
  gathering_ = false;
  window_.Show_in_text_area({});
}

void Listing_window_lines::Start_gathering() {
  if (gathering_) return;
  // The first lines since the last showing go after those the text area holds; after Clear it
  // holds none.
  gathered_ = window_.Text_area_lines();
  gathering_ = true;
}

void Listing_window_lines::Add_line(std::string_view line) {
  Start_gathering();
  if (!gathered_text_) {
    gathered_text_ = std::make_shared<Text_lines>();
    gathered_.push_back(gathered_text_);
  }
  gathered_text_->Append(line);
}

void Listing_window_lines::Add_lines(std::shared_ptr<const Listing_lines> lines) {
  Start_gathering();
  gathered_text_.reset();
  gathered_.push_back(std::move(lines));
}

void Listing_window_lines::Show_modally() {
  if (gathering_) {
    window_.Show_in_text_area(std::exchange(gathered_, {}));
    gathered_text_.reset();
    gathering_ = false;
  }
  window_.Show_modally();
}

}  // namespace sorvane
