#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "tracks/byte_source.h"

namespace sorvane::testing {

inline std::string Le16(unsigned v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
inline std::string Le32(std::uint32_t v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}
inline std::string Le64(std::uint64_t v) {
  return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}
inline std::string Be16(unsigned v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
inline std::string Be32(std::uint32_t v) {
  return Be16(v >> 16) + Be16(v & 0xFFFF);
}
inline std::string Be64(std::uint64_t v) {
  return Be32(static_cast<std::uint32_t>(v >> 32)) + Be32(static_cast<std::uint32_t>(v));
}

// A huge file as a reader sees it: `head`, then zeros up to `size`, as a sparse file made with
// truncate reads. It counts the bytes read, so that a test can hold a reader to a bound.
class Zero_tail_source final : public Byte_source {
 public:
  Zero_tail_source(std::string head, std::uint64_t size) : head_(std::move(head)), size_(size) {}

  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= size_) return 0;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size_ - offset));
    std::fill_n(out.begin(), count, std::uint8_t{0});
    if (offset < head_.size()) {
      const auto from_head = std::min<std::size_t>(count, head_.size() - offset);
      std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(offset), from_head, out.begin());
    }
    bytes_read_ += count;
    return count;
  }

  std::uint64_t Bytes_read() const { return bytes_read_; }

 private:
  std::string head_;
  std::uint64_t size_;
  std::uint64_t bytes_read_ = 0;
};

constexpr std::uint64_t k4GiB = std::uint64_t{4} << 30;

}  // namespace sorvane::testing
