#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sorvane {

// The bytes of a track, read in bounded pieces at given offsets. The track readers see a file
// only through this, so that tests and fuzz targets can hand them bytes from memory.
class Byte_source {
 public:
  virtual ~Byte_source() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies up to out.size() bytes from `offset` into `out`; returns how many it copied, fewer
  // than asked only at the end of the bytes or when the medium fails.
  virtual std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // The bytes from `offset` on that the source already holds in memory, if any: a reader looks
  // at them where they are instead of copying them.
  virtual std::span<const std::uint8_t> In_memory(std::uint64_t /*offset*/) { return {}; }
};

// Bytes held in memory, borrowed from the caller.
class Memory_byte_source final : public Byte_source {
 public:
  explicit Memory_byte_source(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit Memory_byte_source(std::string_view bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= bytes_.size()) return 0;
    const auto count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return static_cast<std::size_t>(count);
  }
  std::span<const std::uint8_t> In_memory(std::uint64_t offset) override {
    if (offset >= bytes_.size()) return {};
    return bytes_.subspan(static_cast<std::size_t>(offset));
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The bytes of another source from `start` on, as a source of their own: a container behind an
// ID3v2 tag is read as if the tag were not there.
class Offset_byte_source final : public Byte_source {
 public:
  Offset_byte_source(Byte_source& source, std::uint64_t start)
      : source_(source), start_(std::min(start, source.Size())) {}

  std::uint64_t Size() const override { return source_.Size() - start_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= Size()) return 0;
    return source_.Read_at(start_ + offset, out);
  }
  std::span<const std::uint8_t> In_memory(std::uint64_t offset) override {
    if (offset >= Size()) return {};
    return source_.In_memory(start_ + offset);
  }

 private:
  Byte_source& source_;
  std::uint64_t start_;
};

// Reads exactly N bytes at `offset`; false when the source holds fewer.
template <std::size_t N>
bool Read_exact(Byte_source& source, std::uint64_t offset, std::array<std::uint8_t, N>& out) {
  return source.Read_at(offset, out) == N;
}

// Reads up to `count` bytes at `offset`, fewer at the end of the source.
inline std::vector<std::uint8_t> Read_up_to(Byte_source& source, std::uint64_t offset,
                                            std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  bytes.resize(source.Read_at(offset, bytes));
  return bytes;
}

inline std::uint32_t Big_endian_32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

inline std::uint16_t Big_endian_16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint16_t Little_endian_16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Little_endian_32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

inline std::uint64_t Big_endian_64(const std::uint8_t* p) {
  return (std::uint64_t{Big_endian_32(p)} << 32) | Big_endian_32(p + 4);
}

inline std::uint64_t Little_endian_64(const std::uint8_t* p) {
  return std::uint64_t{Little_endian_32(p)} | (std::uint64_t{Little_endian_32(p + 4)} << 32);
}

}  // namespace sorvane
