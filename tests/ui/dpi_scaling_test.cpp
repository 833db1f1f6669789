// The tables' pixels at a monitor's density, and the controls that grow to their captions.
#include "ui/dpi_scaling.h"

#include <gtest/gtest.h>

#include "ui/control_place.h"

namespace sorvane::testing {
namespace {

// Rounded to the nearest pixel, halves away from zero, as the system's MulDiv rounds.
TEST(Dpi_scaling, RoundsAsTheSystemDoes) {
  const struct {
    int pixels;
    int dpi;
    int scaled;
  } cases[] = {{415, 96, 415}, {415, 120, 519}, {415, 144, 623}, {706, 192, 1412},
               {1, 120, 1},    {3, 144, 5},     {-7, 120, -9},   {0, 240, 0},
               {17, 168, 30},  {330, 288, 990}, {33, 120, 41},   {2, 120, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(Scaled_to_dpi(c.pixels, c.dpi), c.scaled) << c.pixels << " pixels at " << c.dpi;
  }
  const Control_rectangle scaled = Scaled_to_dpi(Control_rectangle{330, 244, 415, 706}, 144);
  EXPECT_EQ(scaled.left, 495);
  EXPECT_EQ(scaled.top, 366);
  EXPECT_EQ(scaled.width, 623);
  EXPECT_EQ(scaled.height, 1059);
}

TEST(Control_place, GrowsLabelsAndBoxesToTheRightForTheirCaptionsOnly) {
  using enum Control_role;
  const struct {
    Control_role role;
    int dpi;
    int caption_width;
    int expected_width;
  } cases[] = {
      // "Avec la taille des fichiers" is 145 wide, the mask label 44, the search button 137
      // whatever its caption needs; a box's mark takes 20 more.
      {File_size_box, 96, 100, 145},  {File_size_box, 96, 140, 160}, {File_size_box, 144, 190, 218},
      {File_size_box, 144, 220, 240}, {Mask_label, 96, 50, 50},      {Mask_label, 120, 30, 55},
      {Run_button, 96, 400, 137},     {Text_kind, 192, 250, 270},
  };
  for (const auto& c : cases) {
    const Control_row& row = Main_window_control(c.role);
    const Control_rectangle place = Control_place(row, c.dpi, c.caption_width, 20);
    EXPECT_EQ(place.width, c.expected_width) << row.name << " at " << c.dpi;
    EXPECT_EQ(place.left, Scaled_to_dpi(row.rectangle.left, c.dpi)) << row.name;
    EXPECT_EQ(place.height, Scaled_to_dpi(row.rectangle.height, c.dpi)) << row.name;
  }
}

}  // namespace
}  // namespace sorvane::testing
