// Feeds arbitrary bytes to the whole track-length reader as the start of a 4 GiB file whose
// rest reads as zeros, as a sparse file made with truncate does: with -timeout=1, any reader
// that walks such a file in small steps shows up as a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tracks/track_length_reader.h"

namespace {

class Zero_padded_source final : public sorvane::Byte_source {
 public:
  Zero_padded_source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint64_t Size() const override { return kSize; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= kSize) return 0;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), kSize - offset));
    std::memset(out.data(), 0, count);
    if (offset < size_) {
      std::memcpy(out.data(), data_ + offset, std::min<std::size_t>(count, size_ - offset));
    }
    return count;
  }

 private:
  static constexpr std::uint64_t kSize = std::uint64_t{4} << 30;
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Zero_padded_source source(data, size);
  (void)sorvane::Track_length_ms(source);
  return 0;
}
