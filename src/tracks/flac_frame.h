#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sorvane {

// The most samples a FLAC frame holds for each of its bytes: 65,535 samples of one constant
// channel take at least ten bytes (header, subframe and CRC-16). A total that the bytes of the
// frames cannot hold is a damaged STREAMINFO's.
inline constexpr std::uint64_t Most_flac_samples_per_byte = 65535 / 10 + 1;

// What a FLAC stream's STREAMINFO block says.
struct Flac_stream_info {
  std::uint32_t min_block = 0;
  std::uint32_t max_block = 0;
  std::uint32_t max_frame_bytes = 0;  // 0 when unknown
  std::uint32_t sample_rate = 0;
  std::uint64_t total_samples = 0;  // 0 when unknown, as from a writer on a pipe
};

// Reads the 34 bytes of a STREAMINFO block.
Flac_stream_info Parse_flac_stream_info(const std::uint8_t* p);

// A FLAC frame header checked by its CRC-8.
struct Flac_frame_header {
  std::uint64_t first_sample = 0;
  std::uint32_t block = 0;  // samples per channel
  std::size_t bytes = 0;    // of the header itself
};

// The frame header at `p`, of which `available` bytes can be read, or nothing when there is no
// valid one. The first sample comes from the frame's number for a stream of fixed block size,
// which is `info`'s.
std::optional<Flac_frame_header> Parse_flac_frame_header(const std::uint8_t* p,
                                                         std::size_t available,
                                                         const Flac_stream_info& info);

// The CRC-16 that ends a FLAC frame, over `size` bytes, continuing from `crc`.
std::uint16_t Flac_crc16(const std::uint8_t* p, std::size_t size, std::uint16_t crc = 0);

}  // namespace sorvane
