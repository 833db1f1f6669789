// Where a window goes on a screen too small for its place, without a screen.
#include "ui/screen_placement.h"

#include <gtest/gtest.h>

namespace sorvane::testing {
namespace {

// The main window's frame at its place: 415 x 706 and a title bar of 30 pixels.
constexpr Control_rectangle Main_window_with_title_bar{330, 244, 415, 736};

TEST(Placed_within, MovesAWindowOnlyAsFarAsTheAvailableAreaAsks) {
  const struct {
    const char* screen;
    Control_rectangle available;
    Screen_point place;
  } cases[] = {
      {"1920 x 1080, a panel on top", {0, 27, 1920, 1053}, {330, 244}},
      {"1366 x 768, a bar of 32 on top", {0, 32, 1366, 736}, {330, 32}},
      {"1366 x 768, a panel of 40 below", {0, 0, 1366, 728}, {330, 0}},
      {"1024 x 768, a bar of 32 on top", {0, 32, 1024, 736}, {330, 32}},
      {"800 x 600", {0, 0, 800, 600}, {330, 0}},
      {"600 x 480: the top-left corner first", {0, 0, 600, 480}, {185, 0}},
      {"400 x 300: the top-left corner first", {0, 0, 400, 300}, {0, 0}},
      {"a second screen to the right", {1920, 0, 1366, 768}, {1920, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(Placed_within(Main_window_with_title_bar, c.available), c.place);
  }
}

}  // namespace
}  // namespace sorvane::testing
