#include "tracks/vorbis_modes.h"

namespace sorvane {
namespace {

// Vorbis packs its bits from the low end of each byte; read from the last bit backwards.
class Backward_bits {
 public:
  explicit Backward_bits(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint64_t Size() const { return bytes_.size() * 8; }
  unsigned Bit(std::uint64_t k) const {
    return (bytes_[bytes_.size() - 1 - k / 8] >> (7 - k % 8)) & 1u;
  }
  unsigned Bits(std::uint64_t k, int count) const {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bit(k + static_cast<unsigned>(i));
    return value;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

// A mode is 41 bits: its block flag, a window and a transform type that are always 0, and a
// mapping number. What lies before the modes is read no further than this.
constexpr std::uint64_t kModeBits = 41;
constexpr std::uint64_t kLeastLeft = 97;

}  // namespace

std::optional<std::vector<bool>> Vorbis_long_block_modes(const std::vector<std::uint8_t>& setup) {
  if (setup.size() < 7 || setup[0] != 5) return std::nullopt;
  const Backward_bits bits(setup);
  std::uint64_t k = 0;
  while (bits.Size() - k > kLeastLeft && bits.Bit(k) == 0) ++k;
  if (bits.Size() - k <= kLeastLeft) return std::nullopt;
  const std::uint64_t framing = ++k;
  // The number of modes is not known from this end: count modes backwards while they look like
  // modes, and keep the last count that the 6-bit count before them confirms.
  std::size_t count = 0;
  std::size_t confirmed = 0;
  while (bits.Size() - k >= kLeastLeft) {
    if (bits.Bits(k, 8) > 63 || bits.Bits(k + 8, 16) != 0 || bits.Bits(k + 24, 16) != 0) break;
    k += kModeBits;
    if (++count > 64) break;
    if (bits.Bits(k, 6) + 1u == count) confirmed = count;
  }
  if (confirmed == 0) return std::nullopt;
  std::vector<bool> long_block(confirmed);
  k = framing;
  for (std::size_t i = confirmed; i-- > 0;) {
    k += kModeBits - 1;
    long_block[i] = bits.Bit(k) != 0;
    ++k;
  }
  return long_block;
}

std::optional<std::size_t> Vorbis_packet_mode(const std::vector<std::uint8_t>& packet,
                                              std::size_t mode_count) {
  if (packet.empty() || (packet[0] & 1) != 0) return std::nullopt;
  int width = 0;
  while (width < 8 && (std::size_t{1} << width) < mode_count) ++width;
  // The mode number follows the packet type bit, low bits first.
  const unsigned word = packet[0] | (packet.size() > 1 ? packet[1] << 8 : 0);
  const std::size_t mode = (word >> 1) & ((1u << width) - 1);
  if (mode >= mode_count) return std::nullopt;
  return mode;
}

}  // namespace sorvane
