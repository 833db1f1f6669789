#include "tracks/block_reader.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace sorvane {

bool Block_reader::Load(std::uint64_t offset, std::size_t count) {
  if (offset >= start_ && offset - start_ + count <= filled_) return true;
  if (offset > size_ || count > size_ - offset || count > buffer_.size()) return false;
  start_ = offset - std::min<std::uint64_t>(offset, kLookBehind);
  if (count > buffer_.size() - (offset - start_)) start_ = offset;
  const auto wanted = std::min<std::uint64_t>(buffer_.size(), size_ - start_);
  filled_ = source_.Read_at(start_, std::span(buffer_.data(), static_cast<std::size_t>(wanted)));
  bytes_read_ += filled_;
  return offset - start_ + count <= filled_;
}

const std::uint8_t* Block_reader::At(std::uint64_t offset, std::size_t count) {
  if (!Load(offset, count)) return nullptr;
  return buffer_.data() + (offset - start_);
}

std::span<const std::uint8_t> Block_reader::From(std::uint64_t offset) {
  if (offset >= size_ || !Load(offset, 1)) return {};
  return {buffer_.data() + (offset - start_), filled_ - static_cast<std::size_t>(offset - start_)};
}

std::uint64_t Block_reader::Find(std::uint64_t offset, std::uint64_t end, std::uint8_t byte) {
  end = std::min(end, size_);
  while (offset < end) {
    if (!Load(offset, 1)) return end;
    const std::uint8_t* from = buffer_.data() + (offset - start_);
    const auto span = std::min<std::uint64_t>(filled_ - (offset - start_), end - offset);
    const void* hit = std::memchr(from, byte, static_cast<std::size_t>(span));
    if (hit != nullptr)
      return offset + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - from);
    offset += span;
  }
  return end;
}

}  // namespace sorvane
