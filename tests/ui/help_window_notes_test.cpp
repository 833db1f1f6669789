// The help window's and the listing window's tables, and the help window's layout, without a
// screen.
#include "ui/help_window_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names/utf8_decoding.h"
#include "ui/dpi_scaling.h"
#include "ui/listing_window_frame.h"

namespace sorvane::testing {
namespace {

bool Same(const Control_rectangle& a, const Control_rectangle& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The notes stand one under the other, a line of plain French text each, at the left margin.
TEST(Help_window_notes, AreSixLinesOfTextOneUnderTheOther) {
  const auto notes = Help_window_notes();
  ASSERT_EQ(notes.size(), 6u);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Help_note& note = notes[i];
    SCOPED_TRACE(note.name);
    EXPECT_EQ(note.rectangle.left, 13);
    EXPECT_EQ(note.rectangle.top, 8 + 24 * static_cast<int>(i));
    EXPECT_EQ(note.rectangle.height, 13);
    EXPECT_GT(note.rectangle.width, 300);
    EXPECT_FALSE(note.text.empty());
    EXPECT_EQ(note.text.find('\n'), std::string_view::npos);
    // Well-formed UTF-8, so that every toolkit shows the same letters.
    for (std::size_t pos = 0; pos < note.text.size();) {
      const Decoded_character decoded = Decode_utf8(note.text, pos);
      EXPECT_LT(decoded.value, Invalid_byte_base) << "at byte " << pos;
      pos += decoded.length;
    }
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(note.name, notes[j].name);
  }
  // The texts are shown as they are written, trailing spaces included.
  EXPECT_TRUE(notes[2].text.ends_with(' '));
  EXPECT_TRUE(notes[3].text.ends_with(' '));
  EXPECT_EQ(Help_frame.title, "Utilisation de Sorvane");
  EXPECT_TRUE(Same(Help_frame.rectangle, {353, 329, 665, 188}));
  EXPECT_TRUE(Same(Help_frame.picture, {608, 8, 33, 33}));
}

std::vector<int> Table_widths(int dpi) {
  std::vector<int> widths;
  for (const Help_note& note : Help_window_notes()) {
    widths.push_back(Scaled_to_dpi(note.rectangle.width, dpi));
  }
  return widths;
}

TEST(Help_window_layout, KeepsTheTableWhereTheTextsFitTheirPlaces) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    std::vector<int> widths = Table_widths(dpi);
    for (int& width : widths) width -= 10;
    const Help_window_layout layout = Lay_out_help_window(dpi, widths);
    ASSERT_EQ(layout.notes.size(), Help_window_notes().size());
    for (std::size_t i = 0; i < layout.notes.size(); ++i) {
      EXPECT_TRUE(Same(layout.notes[i], Scaled_to_dpi(Help_window_notes()[i].rectangle, dpi)));
    }
    EXPECT_TRUE(Same(layout.picture, Scaled_to_dpi(Help_frame.picture, dpi)));
    EXPECT_EQ(layout.client_width, Scaled_to_dpi(Help_frame.rectangle.width, dpi));
    EXPECT_EQ(layout.client_height, Scaled_to_dpi(Help_frame.rectangle.height, dpi));
  }
}

// A wider font: the notes grow to the right, one beside the picture pushes it along, and the
// window widens to keep the left margin at the right of the widest.
TEST(Help_window_layout, MakesRoomForWiderTexts) {
  std::vector<int> widths = Table_widths(96);
  widths[0] = 700;  // beside the picture
  widths[5] = 800;  // below it
  const Help_window_layout wide_first = Lay_out_help_window(96, widths);
  EXPECT_EQ(wide_first.notes[0].width, 700);
  EXPECT_EQ(wide_first.notes[0].left, 13);
  EXPECT_EQ(wide_first.picture.left, 13 + 700 + 13);
  EXPECT_EQ(wide_first.picture.top, 8);
  EXPECT_EQ(wide_first.client_width, 13 + 800 + 13);
  EXPECT_EQ(wide_first.client_height, 188);

  widths = Table_widths(96);
  widths[1] = 620;  // the second note also shares the picture's rows
  const Help_window_layout wide_second = Lay_out_help_window(96, widths);
  EXPECT_EQ(wide_second.picture.left, 13 + 620 + 13);
  EXPECT_EQ(wide_second.client_width, 13 + 620 + 13 + 33 + 13);

  // A note that still fits the window, if without its margin, leaves the window as it is.
  widths = Table_widths(96);
  widths[5] = 651;
  EXPECT_EQ(Lay_out_help_window(96, widths).client_width, 665);
  widths[5] = 653;
  EXPECT_EQ(Lay_out_help_window(96, widths).client_width, 13 + 653 + 13);
}

TEST(Listing_window_frame, TheTextAreaKeepsItsMarginsAtEverySizeAndDensity) {
  EXPECT_EQ(Listing_frame.title, "Liste du répertoire sélectionné");
  EXPECT_EQ(Listing_frame.design_text, "Memo1");
  EXPECT_TRUE(Same(Listing_frame.rectangle, {932, 231, 525, 550}));
  const struct {
    int width;
    int height;
    int dpi;
    Control_rectangle text_area;
  } cases[] = {
      {525, 550, 96, {8, 8, 497, 497}},
      {800, 700, 96, {8, 8, 772, 647}},
      {300, 200, 96, {8, 8, 272, 147}},
      {20, 20, 96, {8, 8, 0, 0}},  // smaller than the margins: empty, never inside out
      {656, 688, 120, {10, 10, 621, 622}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Same(Listing_frame.Text_area_in(c.width, c.height, c.dpi), c.text_area))
        << c.width << "x" << c.height << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace sorvane::testing
