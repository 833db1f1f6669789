#pragma once

#include <cstdint>

namespace sorvane {

// `samples` at `rate` per second in whole milliseconds, without overflow for any count a
// header may hold. `rate` is not 0.
constexpr std::int64_t Samples_to_ms(std::uint64_t samples, std::uint64_t rate) {
  return static_cast<std::int64_t>(samples / rate * 1000 + samples % rate * 1000 / rate);
}

// The fewest bytes that a second of audio takes in a container whose codec Sorvane does not
// take apart frame by frame (ASF, MP4, the other codecs of WAV): 128 bit/s, below the leanest
// speech codec. A header that one changed byte made claim days of audio is told by this.
inline constexpr std::uint64_t Least_bytes_per_second = 16;

// Whether `bytes` can hold `samples` at `rate` per second (not 0) at the least rate above.
constexpr bool Bytes_can_hold(std::uint64_t bytes, std::uint64_t samples, std::uint64_t rate) {
  return samples / rate <= bytes / Least_bytes_per_second;
}

// Whether `bytes` can hold `samples` when no frame decodes to more than `most_per_byte` samples
// for each of its bytes.
constexpr bool Bytes_can_hold_samples(std::uint64_t bytes, std::uint64_t samples,
                                      std::uint64_t most_per_byte) {
  return samples / most_per_byte <= bytes;
}

}  // namespace sorvane
