#include "tracks/mp4_boxes.h"

namespace sorvane {

std::optional<Mp4_box> Mp4_boxes::Next() {
  if (count_++ >= kMostBoxes || next_ >= end_ || end_ - next_ < 8) return std::nullopt;
  const std::uint8_t* head = reader_.At(next_, 8);
  if (head == nullptr) return std::nullopt;
  Mp4_box box;
  std::memcpy(box.type.data(), head + 4, 4);
  std::uint64_t size = Big_endian_32(head);
  std::uint64_t header = 8;
  if (size == 1) {  // a 64-bit size follows the type
    const std::uint8_t* large = reader_.At(next_ + 8, 8);
    if (large == nullptr) return std::nullopt;
    size = Big_endian_64(large);
    header = 16;
  } else if (size == 0) {  // the box runs to the end of what holds it
    size = end_ - next_;
  }
  if (size < header) return std::nullopt;
  box.body = next_ + header;
  // A box cut short by the end of the file ends with it.
  box.end = size > end_ - next_ ? end_ : next_ + size;
  if (box.body > box.end) return std::nullopt;
  next_ = box.end;
  return box;
}

std::optional<Mp4_box> Find_mp4_box(Block_reader& reader, const Mp4_box& parent, const char* type) {
  Mp4_boxes boxes(reader, parent.body, parent.end);
  while (const auto box = boxes.Next()) {
    if (Is(*box, type)) return box;
  }
  return std::nullopt;
}

}  // namespace sorvane
