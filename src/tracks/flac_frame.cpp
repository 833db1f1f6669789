/*
 * Decodes FLAC's stream info block and frame headers from bytes the caller has already loaded, and
 * computes the format's two checksums. The stream info comes first, because a frame header in a
 * fixed-size stream carries only a frame number, which the stream's block size turns into a sample
 * position. A header is accepted only when its reserved codes are unused and its CRC-8 matches,
 * which weeds out chance sync patterns in audio data. The CRC tables are built at compile time.
 */
#include "tracks/flac_frame.h"

#include <array>

namespace sorvane {
namespace {

// Entry i is the remainder of byte i, worked out highest bit first. Bits shifted above kBits stay
// in the wider unsigned until the final mask. For the CRC-8, entry 1 reaches 0x80 after seven
// shifts; the eighth gives 0x107, stored as 0x07. kBits must be at least 8 for the first shift.
template <typename T, unsigned kBits, unsigned kPolynomial>
constexpr std::array<T, 256> Crc_table() {
  std::array<T, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i << (kBits - 8);
    for (int bit = 0; bit < 8; ++bit) {
      const bool top = (crc >> (kBits - 1)) & 1;
      crc = (crc << 1) ^ (top ? kPolynomial : 0);
    }
    table[i] = static_cast<T>(crc & ((1u << kBits) - 1));
  }
  return table;
}

constexpr auto kCrc8 = Crc_table<std::uint8_t, 8, 0x07>();
constexpr auto kCrc16 = Crc_table<std::uint16_t, 16, 0x8005>();

std::uint8_t Crc8(const std::uint8_t* p, std::size_t size) {
  std::uint8_t crc = 0;
  // With an 8-bit remainder the whole of it goes into the index, so nothing is left to shift.
  for (std::size_t i = 0; i < size; ++i) crc = kCrc8[crc ^ p[i]];
  return crc;
}

}  // namespace

// The result for one stretch can be passed as `crc` for the next, giving the same value as a
// single run over both.
std::uint16_t Flac_crc16(const std::uint8_t* p, std::size_t size, std::uint16_t crc) {
  for (std::size_t i = 0; i < size; ++i) {
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrc16[(crc >> 8) ^ p[i]]);
  }
  return crc;
}

// Reads bytes 0 to 17 of the block's body without a check, so the caller must have them.
Flac_stream_info Parse_flac_stream_info(const std::uint8_t* p) {
  Flac_stream_info info;
  info.min_block = (std::uint32_t{p[0]} << 8) | p[1];
  info.max_block = (std::uint32_t{p[2]} << 8) | p[3];
  info.max_frame_bytes = (std::uint32_t{p[7]} << 16) | (std::uint32_t{p[8]} << 8) | p[9];
  // 20 bits over three bytes: 0x0A, 0xC4 and a high nibble of 4 make 0xAC44, which is 44,100 Hz.
  info.sample_rate = (std::uint32_t{p[10]} << 12) | (std::uint32_t{p[11]} << 4) | (p[12] >> 4);
  info.total_samples = (std::uint64_t{p[13] & 0x0Fu} << 32) | (std::uint64_t{p[14]} << 24) |
                       (std::uint64_t{p[15]} << 16) | (std::uint64_t{p[16]} << 8) | p[17];
  return info;
}

// Returns nothing both for bytes that are no header and for a header that runs past `available`.
// In a fixed-size stream with a max_block of 4,096, frame 3 starts at sample 12,288.
std::optional<Flac_frame_header> Parse_flac_frame_header(const std::uint8_t* p,
                                                         std::size_t available,
                                                         const Flac_stream_info& info) {
  // Sync, blocking strategy, block size and rate codes, channels, sample size, the coded number
  // of up to 7 bytes, up to 2 bytes of block size and 2 of rate, the CRC-8.
  if (available < 6 || p[0] != 0xFF || (p[1] & 0xFE) != 0xF8) return std::nullopt;
  const bool variable = (p[1] & 1) != 0;
  const unsigned block_code = p[2] >> 4;
  const unsigned rate_code = p[2] & 0x0F;
  const unsigned channels = p[3] >> 4;
  const unsigned sample_size = (p[3] >> 1) & 7;
  // These are values the format reserves or forbids, so refusing them here saves the checksum work
  // on most false syncs.
  if (block_code == 0 || rate_code == 15 || channels > 10 || sample_size == 3 || (p[3] & 1)) {
    return std::nullopt;
  }
  // The frame or sample number, coded like UTF-8 up to 36 bits.
  std::size_t at = 4;
  // The leading ones of the first byte tell how many bytes follow, and its remaining bits are the
  // top of the number: 0xC2 0x80 gives 2, then 2 * 64 + 0 = 128.
  std::uint64_t number = p[at];
  int more = 0;
  if ((number & 0x80) == 0) {
    more = 0;
  } else if ((number & 0xE0) == 0xC0) {
    number &= 0x1F, more = 1;
  } else if ((number & 0xF0) == 0xE0) {
    number &= 0x0F, more = 2;
  } else if ((number & 0xF8) == 0xF0) {
    number &= 0x07, more = 3;
  } else if ((number & 0xFC) == 0xF8) {
    number &= 0x03, more = 4;
  } else if ((number & 0xFE) == 0xFC) {
    number &= 0x01, more = 5;
  } else if (number == 0xFE && variable) {
    // This form reaches 36 bits, which only sample numbers need; frame numbers stop at 31.
    number = 0, more = 6;
  } else {
    return std::nullopt;
  }
  ++at;
  for (int i = 0; i < more; ++i, ++at) {
    // Each following byte must be present and start with the bits 10.
    if (at >= available || (p[at] & 0xC0) != 0x80) return std::nullopt;
    number = (number << 6) | (p[at] & 0x3F);
  }
  std::uint32_t block = 0;
  if (block_code == 1) {
    block = 192;
  } else if (block_code <= 5) {
    // Codes 2 to 5 give 576, 1,152, 2,304 and 4,608 samples.
    block = 576u << (block_code - 2);
  } else if (block_code == 6) {
    if (at + 1 > available) return std::nullopt;
    // The size is stored less one, so a byte of 255 means 256 samples.
    block = p[at] + 1u, at += 1;
  } else if (block_code == 7) {
    if (at + 2 > available) return std::nullopt;
    block = ((std::uint32_t{p[at]} << 8) | p[at + 1]) + 1u, at += 2;
  } else {
    block = 256u << (block_code - 8);
  }
  // The rate's value is not needed, but its bytes must be stepped over to find the CRC-8.
  if (rate_code == 12) at += 1;
  if (rate_code == 13 || rate_code == 14) at += 2;
  // The checksum covers everything from the sync to the byte before it. The bounds test comes
  // first, so Crc8 stays within `available`.
  if (at + 1 > available || Crc8(p, at) != p[at]) return std::nullopt;

  Flac_frame_header header;
  header.block = block;
  header.bytes = at + 1;
  // A fixed-size stream numbers its frames; every frame but the last holds its block size.
  header.first_sample = variable ? number : number * (info.max_block ? info.max_block : block);
  return header;
}

}  // namespace sorvane
