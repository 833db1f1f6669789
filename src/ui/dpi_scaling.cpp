/*
 * Scales single lengths and whole rectangles from 96 dpi in integer arithmetic, rounding each
 * value on its own.
 */
#include "ui/dpi_scaling.h"

#include <cstdint>

namespace sorvane {

int Scaled_to_dpi(int pixels_at_96_dpi, int dpi) {
  constexpr std::int64_t base_dpi = 96;
  // The 64-bit product cannot overflow. For -1 at 144 dpi it is -144, which rounds to -2.
  const std::int64_t product = std::int64_t{pixels_at_96_dpi} * dpi;
  // Halves round away from zero, as MulDiv rounds them.
  const std::int64_t rounded =
      product >= 0 ? (product + base_dpi / 2) / base_dpi : -((-product + base_dpi / 2) / base_dpi);
  return static_cast<int>(rounded);
}

Control_rectangle Scaled_to_dpi(const Control_rectangle& at_96_dpi, int dpi) {
  return {Scaled_to_dpi(at_96_dpi.left, dpi), Scaled_to_dpi(at_96_dpi.top, dpi),
          Scaled_to_dpi(at_96_dpi.width, dpi), Scaled_to_dpi(at_96_dpi.height, dpi)};
}

}  // namespace sorvane
