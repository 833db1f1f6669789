#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane {

// A decoded picture: `height` rows of `width` pixels, three bytes each (red, green, blue), top
// row first, with no padding between rows.
struct Rgb_image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// A JPEG picture that cannot be decoded, with the decoder's own explanation.
class Jpeg_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a whole JPEG picture held in memory. A damaged picture, even one the decoder could
// patch up (cut short, a bad segment), throws Jpeg_error instead of giving a grey-filled image.
Rgb_image Decode_jpeg(std::span<const unsigned char> bytes);

}  // namespace sorvane
