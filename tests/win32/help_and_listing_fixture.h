#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32_main/modal_watch.h"

// Apart from the names other window tests give their own helpers.
namespace sorvane::testing::help_and_listing {

// A plain top-level window standing for the main window that owns the help and listing windows.
class Owner_window {
 public:
  Owner_window()
      : window_(CreateWindowExW(0, L"STATIC", L"Sorvane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetActiveWindow(window_);
  }
  ~Owner_window() { DestroyWindow(window_); }
  Owner_window(const Owner_window&) = delete;
  Owner_window& operator=(const Owner_window&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// Runs `action` from within the modal loop once `window` shows, from a thread timer that the
// loop dispatches. Should the action leave the window open, the window is closed after a while
// all the same and the test fails: no test may leave a modal loop waiting. The program's watch
// over modal windows leaves this one to the test meanwhile.
class When_shown {
 public:
  When_shown(HWND window, std::function<void()> action);
  ~When_shown();
  When_shown(const When_shown&) = delete;
  When_shown& operator=(const When_shown&) = delete;
  bool Ran() const { return ran_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  HWND window_;
  Expected_modal_window expected_;
  std::function<void()> action_;
  UINT_PTR timer_;
  bool ran_ = false;
  int ticks_ = 0;
};

// The client area's pixels as the window draws them, one 0xRRGGBB value each.
struct Client_pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};
Client_pixels Pixels_of_client_area(HWND window);

// The text of a window, and its rectangle in its parent's client area.
std::wstring Text_of(HWND window);
RECT Place_in_parent(HWND window);
SIZE Client_size(HWND window);

}  // namespace sorvane::testing::help_and_listing
