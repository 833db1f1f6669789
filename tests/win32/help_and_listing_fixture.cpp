/*
 * Lets a test act on a window while a modal call blocks it, and reads back a window's pixels, text
 * and place. The timer's ticks reach the waiting When_shown through one file-wide pointer, so only
 * one may exist at a time, on the thread that runs the modal loop.
 */
#include "help_and_listing_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace sorvane::testing::help_and_listing {

namespace {

// A thread timer's callback is given no pointer of the caller's, so Tick finds its object here.
When_shown* current = nullptr;
constexpr UINT Tick_milliseconds = 20;
// 500 ticks of 20 ms make at least 10 seconds, the wait for showing and for closing counted
// together.
constexpr int Ticks_before_closing_anyway = 500;

}  // namespace

When_shown::When_shown(HWND window, std::function<void()> action)
    : window_(window),
      expected_(window),
      action_(std::move(action)),
      timer_(SetTimer(nullptr, 0, Tick_milliseconds, Tick)) {
  current = this;
}

When_shown::~When_shown() {
  KillTimer(nullptr, timer_);
  // A tick already queued can still be dispatched after KillTimer; the null makes it return at
  // once.
  current = nullptr;
}

void CALLBACK When_shown::Tick(HWND, UINT, UINT_PTR, DWORD) {
  When_shown* self = current;
  if (self == nullptr) return;
  if (!self->ran_ && IsWindowVisible(self->window_)) {
    // Set before the action runs, so that a tick arriving while the action handles messages cannot
    // start it again.
    self->ran_ = true;
    self->action_();
    return;
  }
  if (++self->ticks_ < Ticks_before_closing_anyway) return;
  // Counting afresh gives the loop another full wait before the next failure and close.
  self->ticks_ = 0;
  // Closed all the same, so that the modal loop ends and the test fails rather than waits.
  if (!self->ran_) {
    ADD_FAILURE() << "the window never showed";
    PostMessageW(self->window_, WM_CLOSE, 0, 0);
  } else if (IsWindowVisible(self->window_)) {
    ADD_FAILURE() << "the window stayed open";
    PostMessageW(self->window_, WM_CLOSE, 0, 0);
  }
}

Client_pixels Pixels_of_client_area(HWND window) {
  UpdateWindow(window);
  RECT client{};
  GetClientRect(window, &client);
  Client_pixels pixels;
  pixels.width = client.right;
  pixels.height = client.bottom;
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width * pixels.height));

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = pixels.width;
  format.bmiHeader.biHeight = -pixels.height;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP target = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ former = SelectObject(memory, target);
  EXPECT_TRUE(PrintWindow(window, memory, PW_CLIENTONLY));
  // GDI may batch its drawing, so it has to finish before the bits are read directly from memory.
  GdiFlush();
  const auto* bgrx = static_cast<const std::uint32_t*>(bits);
  for (std::size_t index = 0; index < pixels.rgb.size(); ++index) {
    pixels.rgb[index] = bgrx[index] & 0xFFFFFF;  // a DIB's 32-bit pixels read 0x00RRGGBB
  }
  // The bitmap has to leave the device context before it can be deleted.
  SelectObject(memory, former);
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::wstring Text_of(HWND window) {
  // One more than the length leaves room for the terminator, which the resize to the copied count
  // then drops.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT Place_in_parent(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  // The rectangle is passed as its two corner points; a null source window means screen
  // coordinates.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

SIZE Client_size(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

}  // namespace sorvane::testing::help_and_listing
