#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "tracks/block_reader.h"

namespace sorvane {

// One box of an ISO media file: its type and where its contents lie.
struct Mp4_box {
  std::array<char, 4> type{};
  std::uint64_t body = 0;  // where the box's contents begin
  std::uint64_t end = 0;
};

inline bool Is(const Mp4_box& box, const char* type) {
  return std::memcmp(box.type.data(), type, 4) == 0;
}

// The boxes inside [begin, end), one after another. More boxes side by side than any writer
// makes end the walk: a file of tiny boxes cannot make it long.
class Mp4_boxes {
 public:
  static constexpr int kMostBoxes = 65536;

  Mp4_boxes(Block_reader& reader, std::uint64_t begin, std::uint64_t end)
      : reader_(reader), next_(begin), end_(std::min(end, reader.Size())) {}

  std::optional<Mp4_box> Next();

  // Where the next box would begin: the end of the last one read.
  std::uint64_t Offset() const { return next_; }

 private:
  Block_reader& reader_;
  std::uint64_t next_;
  std::uint64_t end_;
  int count_ = 0;
};

// The first box of `type` inside `parent`.
std::optional<Mp4_box> Find_mp4_box(Block_reader& reader, const Mp4_box& parent, const char* type);

}  // namespace sorvane
