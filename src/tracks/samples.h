#pragma once

#include <cstdint>

namespace sorvane {

// `samples` at `rate` per second in whole milliseconds, without overflow for any count a
// header may hold. `rate` is not 0.
constexpr std::int64_t Samples_to_ms(std::uint64_t samples, std::uint64_t rate) {
  return static_cast<std::int64_t>(samples / rate * 1000 + samples % rate * 1000 / rate);
}

}  // namespace sorvane
