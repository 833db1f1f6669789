/*
 * Finds the bounds of what lies between a file's leading and trailing tags, reading headers and
 * footers but no tag contents. One function hops forward over stacked ID3v2 tags; the other steps
 * back from the end, never below the caller's `start`.
 */
#include "tracks/tags.h"

#include <cstring>

namespace sorvane {
namespace {

// More tags than any tagger stacks: a file of nothing but tag headers ends the search here.
constexpr int kMostId3v2Tags = 64;

}  // namespace

std::uint64_t Id3v2_end(Block_reader& reader) {
  std::uint64_t offset = 0;
  for (int tags = 0; tags < kMostId3v2Tags; ++tags) {
    const std::uint8_t* head = reader.At(offset, 10);
    if (head == nullptr || std::memcmp(head, "ID3", 3) != 0 || head[3] == 0xFF || head[4] == 0xFF ||
        ((head[6] | head[7] | head[8] | head[9]) & 0x80) != 0) {
      break;
    }
    // Seven bits per byte: 0, 0, 2, 1 gives 2 * 128 + 1 = 257.
    const std::uint64_t size = (std::uint64_t{head[6]} << 21) | (std::uint64_t{head[7]} << 14) |
                               (std::uint64_t{head[8]} << 7) | head[9];
    const bool footer = (head[5] & 0x10) != 0;
    offset += 10 + size + (footer ? 10 : 0);
  }
  return offset;
}

std::uint64_t Trailing_tags_start(Block_reader& reader, std::uint64_t start) {
  std::uint64_t end = reader.Size();
  if (end >= start + 128) {
    const std::uint8_t* id3v1 = reader.At(end - 128, 3);
    if (id3v1 != nullptr && std::memcmp(id3v1, "TAG", 3) == 0) end -= 128;
  }
  // Tested after ID3v1 is taken off, since an APE tag sits before it.
  if (end >= start + 32) {
    const std::uint8_t* ape = reader.At(end - 32, 32);
    if (ape != nullptr && std::memcmp(ape, "APETAGEX", 8) == 0) {
      // The stored size counts the footer but not the header: 200 with a header spans 232 bytes.
      const std::uint64_t has_header = (Little_endian_32(ape + 20) & 0x80000000u) ? 32 : 0;
      const std::uint64_t size = Little_endian_32(ape + 12) + has_header;
      if (size >= 32 && size <= end - start) end -= size;
    }
  }
  return end;
}

}  // namespace sorvane
