/*
 * Holds Scaled_to_dpi, which scales up from 96 dpi, to the rounding of the system's own MulDiv.
 */
#include "win32/dpi_scaling.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace sorvane {
namespace {

TEST(Dpi_scaling, RoundsAsTheSystemDoes) {
  struct Case {
    int pixels;
    int dpi;
  };
  // MulDiv rounds to the nearest and takes halves away from zero: 3 at 144 dpi is 4.5, so 5, and
  // -7 at 120 dpi is -8.75, so -9.
  const Case cases[] = {{415, 96}, {415, 120}, {415, 144}, {706, 192}, {1, 120}, {3, 144},
                        {-7, 120}, {0, 240},   {17, 168},  {330, 288}, {33, 120}};
  for (const Case& c : cases) {
    EXPECT_EQ(Scaled_to_dpi(c.pixels, c.dpi), MulDiv(c.pixels, c.dpi, 96))
        << c.pixels << " pixels at " << c.dpi << " dpi";
  }
}

TEST(Dpi_scaling, ScalesEverySideOfARectangle) {
  // Only the width falls on a half: 415 * 1.5 = 622.5, which gives 623.
  const Control_rectangle scaled = Scaled_to_dpi(Control_rectangle{330, 244, 415, 706}, 144);
  EXPECT_EQ(scaled.left, 495);
  EXPECT_EQ(scaled.top, 366);
  EXPECT_EQ(scaled.width, 623);
  EXPECT_EQ(scaled.height, 1059);
}

}  // namespace
}  // namespace sorvane
