/*
 * Serves small reads from a window of up to 64 KiB over a byte source, or straight from the
 * source's memory where it has the bytes. At, From and Find all go through Load, which moves the
 * window when the bytes asked for lie outside it. The block behind the window comes from a list
 * shared by all threads under a mutex and goes back there when its Pooled_block is destroyed.
 * Byte_range stands apart: it fetches one stretch of any length, without the window.
 */
#include "tracks/block_reader.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

namespace sorvane {
namespace {

// The blocks kept for the next probes, shared by the threads that probe: a few for each. They
// are not kept per thread: mingw-w64's runtime frees a thread's own storage before it destroys
// the objects held there, so a thread that ended with blocks of its own would free them twice.
constexpr std::size_t kKeptBlocks = 64;

struct Kept_blocks {
  std::mutex mutex;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
};

// A local static is built on the first call, and the language makes that safe when several threads
// arrive at once.
Kept_blocks& Kept() {
  static Kept_blocks kept;
  return kept;
}

}  // namespace

Pooled_block::Pooled_block() {
  {
    auto& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    if (!kept.blocks.empty()) {
      bytes_ = std::move(kept.blocks.back());
      kept.blocks.pop_back();
      return;
    }
  }
  // Allocated after the lock is released, so other threads need not wait for it. The bytes start
  // uninitialized; only what Read_at reports as filled may be looked at.
  bytes_.reset(new std::uint8_t[Block_reader::kBlock]);
}

Pooled_block::~Pooled_block() {
  auto& kept = Kept();
  const std::lock_guard lock(kept.mutex);
  // When the list is full, bytes_ keeps its block and frees it as the member is destroyed, after
  // the lock is gone.
  if (kept.blocks.size() < kKeptBlocks) kept.blocks.push_back(std::move(bytes_));
}

// An empty or reversed range leaves Bytes() empty, and a range past the end is clipped.
Byte_range::Byte_range(Byte_source& source, std::uint64_t start, std::uint64_t end) {
  end = std::min(end, source.Size());
  if (start >= end) return;
  const auto size = static_cast<std::size_t>(end - start);
  const auto held = source.In_memory(start);
  if (held.size() >= size) {
    bytes_ = held.first(size);
    return;
  }
  owned_.reset(new std::uint8_t[size]);
  // The span takes the count that was really read, so a failing medium gives a shorter range
  // rather than stale bytes.
  bytes_ = {owned_.get(), source.Read_at(start, std::span(owned_.get(), size))};
}

// On true, `count` bytes can be read at data_ + (offset - start_). A request refused by the bounds
// check leaves the window as it was.
bool Block_reader::Load(std::uint64_t offset, std::size_t count) {
  if (data_ != nullptr && offset >= start_ && offset - start_ + count <= filled_) return true;
  if (offset > size_ || count > size_ - offset || count > kBlock) return false;
  start_ = offset - std::min<std::uint64_t>(offset, kLookBehind);
  // For offset 100,000 the window starts at 91,808, which leaves 57,344 bytes from the offset on.
  // A larger count gives up the look-behind so that it still fits the block.
  if (count > kBlock - (offset - start_)) start_ = offset;
  const auto held = source_.In_memory(start_);
  if (held.size() >= offset - start_ + count) {
    // The window is then all that the source holds from start_ on, which may exceed a block, and
    // Bytes_read does not grow.
    data_ = held.data();
    filled_ = held.size();
    return true;
  }
  if (!block_) block_ = std::make_unique<Pooled_block>();
  const auto wanted = std::min<std::uint64_t>(kBlock, size_ - start_);
  data_ = block_->Data();
  filled_ = source_.Read_at(start_, std::span(block_->Data(), static_cast<std::size_t>(wanted)));
  bytes_read_ += filled_;
  // After a short read the window keeps what did arrive, and only requests within it succeed.
  return offset - start_ + count <= filled_;
}

const std::uint8_t* Block_reader::At(std::uint64_t offset, std::size_t count) {
  if (!Load(offset, count)) return nullptr;
  return data_ + (offset - start_);
}

std::span<const std::uint8_t> Block_reader::From(std::uint64_t offset) {
  if (offset >= size_ || !Load(offset, 1)) return {};
  return {data_ + (offset - start_), filled_ - static_cast<std::size_t>(offset - start_)};
}

std::uint64_t Block_reader::Find(std::uint64_t offset, std::uint64_t end, std::uint8_t byte) {
  end = std::min(end, size_);
  while (offset < end) {
    // A failed read looks the same to the caller as a byte that is not there.
    if (!Load(offset, 1)) return end;
    const std::uint8_t* from = data_ + (offset - start_);
    const auto span = std::min<std::uint64_t>(filled_ - (offset - start_), end - offset);
    const void* hit = std::memchr(from, byte, static_cast<std::size_t>(span));
    if (hit != nullptr)
      return offset + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - from);
    // Load has put at least one byte at offset, so each round moves forward.
    offset += span;
  }
  return end;
}

}  // namespace sorvane
