#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "help_and_listing_fixture.h"
#include "ui/dpi_scaling.h"
#include "ui/help_window_notes.h"
#include "ui/listing_window_frame.h"
#include "win32/help_window.h"
#include "win32/listing_window.h"
#include "win32/window_support.h"

namespace sorvane::testing {
namespace {

using help_and_listing::Owner_window;
using help_and_listing::When_shown;

RECT Work_area_of(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

RECT Frame_of(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return frame;
}

SIZE Size_of(const RECT& rect) {
  return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string Text_of(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
         std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

bool Lies_within(const RECT& frame, const RECT& area) {
  return frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
         frame.bottom <= area.bottom;
}

// The frame a client area of the table's place and size has, at the screen's density.
RECT Frame_for_client(HWND window, const Control_rectangle& table_client) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const Control_rectangle client = Scaled_to_dpi(table_client, dpi);
  RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  return frame;
}

// The help window and the listing window, each shown modally as the main window shows them.
class Help_and_listing_placement : public ::testing::Test {
 protected:
  struct Shown_window {
    const char* name;
    HWND window;
    std::function<void()> show;
    Control_rectangle table_client;
  };

  // The window's frame while it shows; the window is closed then.
  static RECT Frame_when_shown(const Shown_window& shown) {
    RECT frame{};
    When_shown close(shown.window, [&] {
      frame = Frame_of(shown.window);
      PostMessageW(shown.window, WM_CLOSE, 0, 0);
    });
    shown.show();
    EXPECT_TRUE(close.Ran());
    EXPECT_FALSE(IsWindowVisible(shown.window));
    return frame;
  }

  Owner_window owner;
  Help_window help{GetModuleHandleW(nullptr), owner.Handle()};
  Listing_window listing{GetModuleHandleW(nullptr), owner.Handle()};
  const Shown_window windows[2] = {
      {"help", help.Handle(), [this] { help.Show_modally(); }, Help_frame.rectangle},
      {"listing", listing.Handle(), [this] { listing.Lines().Show_modally(); },
       Listing_frame.rectangle},
  };
};

// At their own places on a 1366 x 768 screen, the help window fits and stays where the table
// puts it, while the listing window runs past the bottom and the right and is moved just within.
TEST_F(Help_and_listing_placement, ShowAtTheirPlacesWholeOnTheScreen) {
  for (const Shown_window& shown : windows) {
    SCOPED_TRACE(shown.name);
    const RECT work = Work_area_of(shown.window);
    const RECT at_table = Frame_for_client(shown.window, shown.table_client);
    const RECT frame = Frame_when_shown(shown);
    EXPECT_TRUE(Lies_within(frame, work)) << Text_of(frame) << " in " << Text_of(work);
    // Never resized; the help window may be wider where its font needs it.
    EXPECT_GE(Size_of(frame).cx, Size_of(at_table).cx);
    EXPECT_EQ(Size_of(frame).cy, Size_of(at_table).cy);
    // Moved only along the sides it ran past, and just enough.
    if (at_table.left + Size_of(frame).cx <= work.right) {
      EXPECT_EQ(frame.left, at_table.left);
    } else {
      EXPECT_EQ(frame.right, work.right);
    }
    if (at_table.bottom <= work.bottom) {
      EXPECT_EQ(frame.top, at_table.top);
    } else {
      EXPECT_EQ(frame.bottom, work.bottom);
    }
  }
  if (GetSystemMetrics(SM_CXSCREEN) == 1366 && GetSystemMetrics(SM_CYSCREEN) == 768) {
    EXPECT_GT(Frame_for_client(listing.Handle(), Listing_frame.rectangle).bottom,
              Work_area_of(listing.Handle()).bottom)
        << "the listing window's own place runs past the bottom of a laptop's screen";
  }
}

// Wherever the user left a window, it comes back whole on the screen at its next showing,
// moved as little as that needs and never resized.
TEST_F(Help_and_listing_placement, ComeBackWholeOnTheScreenFromWhereverTheyWereLeft) {
  struct Placement_case {
    const char* where;
    // The window's frame before it shows, then where its top-left corner is expected, from the
    // work area and the frame's size.
    RECT (*left_at)(const RECT& work, SIZE size);
    POINT (*expected)(const RECT& work, SIZE size);
  };
  const Placement_case cases[] = {
      {"well within: not moved",
       [](const RECT& work, SIZE size) {
         return RECT{work.left + 30, work.top + 20, work.left + 30 + size.cx,
                     work.top + 20 + size.cy};
       },
       [](const RECT& work, SIZE) {
         return POINT{work.left + 30, work.top + 20};
       }},
      {"at the bottom-right corner exactly: not moved",
       [](const RECT& work, SIZE size) {
         return RECT{work.right - size.cx, work.bottom - size.cy, work.right, work.bottom};
       },
       [](const RECT& work, SIZE size) {
         return POINT{work.right - size.cx, work.bottom - size.cy};
       }},
      {"half past the bottom: moved up only",
       [](const RECT& work, SIZE size) {
         return RECT{work.left + 40, work.bottom - size.cy / 2, work.left + 40 + size.cx,
                     work.bottom - size.cy / 2 + size.cy};
       },
       [](const RECT& work, SIZE size) {
         return POINT{work.left + 40, work.bottom - size.cy};
       }},
      {"past the right and the bottom: moved into the corner",
       [](const RECT& work, SIZE size) {
         return RECT{work.right - size.cx / 3, work.bottom - 5, work.right - size.cx / 3 + size.cx,
                     work.bottom - 5 + size.cy};
       },
       [](const RECT& work, SIZE size) {
         return POINT{work.right - size.cx, work.bottom - size.cy};
       }},
      {"above and left of the screen: moved down and right",
       [](const RECT& work, SIZE size) {
         return RECT{work.left - 50, work.top - 30, work.left - 50 + size.cx,
                     work.top - 30 + size.cy};
       },
       [](const RECT& work, SIZE) {
         return POINT{work.left, work.top};
       }},
      {"larger than the screen: its title bar in reach at the top-left",
       [](const RECT& work, SIZE) {
         return RECT{work.left + 40, work.top + 40, work.right + 140, work.bottom + 130};
       },
       [](const RECT& work, SIZE) {
         return POINT{work.left, work.top};
       }},
  };
  for (const Shown_window& shown : windows) {
    const RECT work = Work_area_of(shown.window);
    const SIZE own_size = Size_of(Frame_of(shown.window));
    for (const Placement_case& placement : cases) {
      SCOPED_TRACE(std::string(shown.name) + ", " + placement.where);
      const RECT left_at = placement.left_at(work, own_size);
      SetWindowPos(shown.window, nullptr, left_at.left, left_at.top, left_at.right - left_at.left,
                   left_at.bottom - left_at.top, SWP_NOZORDER | SWP_NOACTIVATE);
      const RECT before = Frame_of(shown.window);
      const RECT frame = Frame_when_shown(shown);
      const POINT expected = placement.expected(work, Size_of(before));
      EXPECT_EQ(frame.left, expected.x) << Text_of(before) << " -> " << Text_of(frame);
      EXPECT_EQ(frame.top, expected.y) << Text_of(before) << " -> " << Text_of(frame);
      EXPECT_EQ(Size_of(frame).cx, Size_of(before).cx);
      EXPECT_EQ(Size_of(frame).cy, Size_of(before).cy);
    }
    // Back to its own size for the next window's cases.
    SetWindowPos(shown.window, nullptr, 0, 0, own_size.cx, own_size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
}

// The rule for any top-level window, the main window's included: a maximized one is the
// system's to place.
TEST(Keep_window_on_screen, LeavesAMaximizedWindowWhereTheSystemPutIt) {
  Owner_window window;
  ShowWindow(window.Handle(), SW_MAXIMIZE);
  const RECT maximized = Frame_of(window.Handle());
  Keep_window_on_screen(window.Handle());
  EXPECT_EQ(Text_of(Frame_of(window.Handle())), Text_of(maximized));
}

}  // namespace
}  // namespace sorvane::testing
