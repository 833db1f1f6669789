/*
 * Decodes the help picture from the source tree and damaged copies of it, to pin down what
 * Decode_jpeg returns and when it throws. The first test checks the size of the picture and two
 * sample pixels through Pixel and Near, the second expects a Jpeg_error for each damaged input.
 */
#include "platform/libraries/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

std::string Help_picture_bytes() {
  return testing::Read_file(std::string(SORVANE_SOURCE_DIR) + "/src/qt/artwork/help_picture.jpg");
}

Rgb_image Decode(const std::string& bytes) {
  return Decode_jpeg(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

struct Colour {
  int red;
  int green;
  int blue;
};

// The rows lie end to end without padding, three bytes a pixel: in the 32-wide picture, (16, 22)
// starts at byte (22 * 32 + 16) * 3 = 2160. The caller keeps x and y inside the picture, as
// nothing checks them here.
Colour Pixel(const Rgb_image& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

bool Near(const Colour& got, const Colour& wanted) {
  constexpr int tolerance = 12;  // JPEG is lossy
  return std::abs(got.red - wanted.red) <= tolerance &&
         std::abs(got.green - wanted.green) <= tolerance &&
         std::abs(got.blue - wanted.blue) <= tolerance;
}

TEST(Decode_jpeg, DecodesTheHelpPictureToRgbRows) {
  const Rgb_image image = Decode(Help_picture_bytes());
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 32);
  ASSERT_EQ(image.rgb.size(), 32u * 32u * 3u);
  // The corner shows the window's grey, the folder's front is amber: the colours come out as
  // red, green, blue in that order, rows top first.
  EXPECT_TRUE(Near(Pixel(image, 0, 31), {240, 240, 240}));
  EXPECT_TRUE(Near(Pixel(image, 16, 22), {242, 186, 76}));
}

TEST(Decode_jpeg, ThrowsOnADamagedPicture) {
  const std::string good = Help_picture_bytes();
  // Above 200 bytes, the cut at size / 2 + 100 really removes something; at exactly 200 it would
  // keep the whole picture.
  ASSERT_GT(good.size(), 200u);
  struct Damaged {
    const char* what;
    std::string bytes;
  };
  const Damaged cases[] = {
      {"nothing", ""},
      {"not a JPEG", "GIF89a, not a JPEG picture at all"},
      {"cut inside the header", good.substr(0, 20)},
      {"cut inside the picture data", good.substr(0, good.size() / 2 + 100)},
      {"missing only its end marker", good.substr(0, good.size() - 2)},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Decode(c.bytes);
      ADD_FAILURE() << "decoded without complaint";
    } catch (const Jpeg_error& error) {
      EXPECT_NE(std::string(error.what()), "");
    }
  }
}

}  // namespace
}  // namespace sorvane
