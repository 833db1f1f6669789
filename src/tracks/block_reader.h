#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "tracks/byte_source.h"

namespace sorvane {

// A block of kBlock bytes, taken from and given back to a few kept for the probes: probing a
// folder of tracks then costs no allocation, no zeroing and no page fault per file.
class Pooled_block {
 public:
  Pooled_block();
  ~Pooled_block();
  Pooled_block(const Pooled_block&) = delete;
  Pooled_block& operator=(const Pooled_block&) = delete;

  std::uint8_t* Data() { return bytes_.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// The bytes [start, end) of a source, read in one piece, or seen where the source holds them in
// memory: the end of a file that a reader searches backwards.
class Byte_range {
 public:
  Byte_range(Byte_source& source, std::uint64_t start, std::uint64_t end);

  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::unique_ptr<std::uint8_t[]> owned_;
  std::span<const std::uint8_t> bytes_;
};

// Reads a byte source in large blocks and hands out the small pieces that headers are made of,
// so that walking many chunks, boxes or frame headers costs one read per block instead of one
// per header, and a file full of tiny or empty headers cannot turn into millions of reads.
class Block_reader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  explicit Block_reader(Byte_source& source) : source_(source), size_(source.Size()) {}

  std::uint64_t Size() const { return size_; }

  // The `count` bytes at `offset` (count at most a block), or null when they reach past the end
  // of the source. The pointer holds until the next call.
  const std::uint8_t* At(std::uint64_t offset, std::size_t count);

  // The bytes loaded from `offset` on, at least one, as many as the block holds: a scan goes
  // through them without a call per byte. Empty at the end of the source.
  std::span<const std::uint8_t> From(std::uint64_t offset);

  // The offset of the first `byte` in [offset, end), or `end` when there is none. Searched a
  // block at a time with memchr, so a run of zeros costs what reading it costs.
  std::uint64_t Find(std::uint64_t offset, std::uint64_t end, std::uint8_t byte);

  // How many bytes have been read from the source so far.
  std::uint64_t Bytes_read() const { return bytes_read_; }

 private:
  // A little of what lies behind stays in the block: a search looks a few frames ahead and
  // then comes back to the byte after the one it tried.
  static constexpr std::uint64_t kLookBehind = 8192;

  bool Load(std::uint64_t offset, std::size_t count);

  Byte_source& source_;
  std::uint64_t size_;
  std::unique_ptr<Pooled_block> block_;  // taken on the first read that memory cannot serve
  const std::uint8_t* data_ = nullptr;   // the bytes from start_ on: the block's or the source's
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace sorvane
