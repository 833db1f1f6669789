#include "win32/help_window.h"

namespace sorvane {

// Not drawn yet: the window comes with its notes and picture.
struct Help_window::State {
  HWND window = nullptr;
};

Help_window::Help_window(HINSTANCE, HWND) : state_(std::make_unique<State>()) {}
Help_window::~Help_window() = default;

void Help_window::Show_modally() {}

HWND Help_window::Handle() const {
  return state_->window;
}

}  // namespace sorvane
