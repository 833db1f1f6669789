#pragma once

#include <cstdint>

namespace sorvane {

// `samples` at `rate` per second in whole milliseconds, without overflow for any count a
// header may hold. `rate` is not 0.
constexpr std::int64_t Samples_to_ms(std::uint64_t samples, std::uint64_t rate) {
  return static_cast<std::int64_t>(samples / rate * 1000 + samples % rate * 1000 / rate);
}

// The fewest bytes that a second of audio takes in a file, whatever its codec, where its frames
// are not taken apart one by one: 128 bit/s, below the leanest speech codec and below what the
// containers' own framing of a silent stream costs. A header that one changed byte made claim
// days of audio is told by this.
inline constexpr std::uint64_t Least_bytes_per_second = 16;

// Whether `bytes` can hold `samples` at `rate` per second (not 0) at the least rate above.
constexpr bool Bytes_can_hold(std::uint64_t bytes, std::uint64_t samples, std::uint64_t rate) {
  return samples / rate <= bytes / Least_bytes_per_second;
}

// Whether `bytes` can hold a playing time of `ms` milliseconds at the least rate above.
constexpr bool Bytes_can_hold_ms(std::uint64_t bytes, std::int64_t ms) {
  return ms >= 0 && Bytes_can_hold(bytes, static_cast<std::uint64_t>(ms), 1000);
}

// Whether `bytes` can hold `samples` when no frame decodes to more than `most_per_byte` samples
// for each of its bytes.
constexpr bool Bytes_can_hold_samples(std::uint64_t bytes, std::uint64_t samples,
                                      std::uint64_t most_per_byte) {
  return samples / most_per_byte <= bytes;
}

}  // namespace sorvane
