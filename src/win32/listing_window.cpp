#include "win32/listing_window.h"

#include <utility>
#include <vector>

namespace sorvane {

// Not drawn yet: the lines are only gathered.
struct Listing_window::State {
  HWND window = nullptr;
  std::vector<std::shared_ptr<const Listing_lines>> lines;
};

Listing_window::Listing_window(HINSTANCE, HWND) : state_(std::make_unique<State>()) {}
Listing_window::~Listing_window() = default;

void Listing_window::Clear_lines() {
  state_->lines.clear();
}

void Listing_window::Add_line(std::string_view) {}

void Listing_window::Add_lines(std::shared_ptr<const Listing_lines> lines) {
  state_->lines.push_back(std::move(lines));
}

void Listing_window::Show_lines_modally() {}

HWND Listing_window::Handle() const {
  return state_->window;
}

}  // namespace sorvane
