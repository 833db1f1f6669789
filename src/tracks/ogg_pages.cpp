#include "tracks/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorvane {
namespace {

constexpr std::size_t kPageHeader = 27;
// How far from the end the last page is looked for: a page is at most 65,307 bytes, so this
// holds the last whole page even of a file cut short in its last page.
constexpr std::uint64_t kTail = 256 << 10;
constexpr std::uint64_t kShortTail = 72 << 10;
// Pages of the stream whose CRC is checked before the search gives up: a real file's last page
// is the first or second one tried, and a tail of made-up pages must not cost a CRC each.
constexpr int kMostChecked = 64;
// Pages read from the start while gathering packets: enough for any stream's headers and its
// first audio page.
constexpr int kMostPages = 4096;

// The CRC of each byte followed by 0 to 7 zero bytes: eight bytes are folded in at once, as the
// pages read from the start of a file are all checked.
constexpr std::array<std::array<std::uint32_t, 256>, 8> Crc_tables() {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0);
    tables[0][i] = crc;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      const std::uint32_t before = tables[k - 1][i];
      tables[k][i] = (before << 8) ^ tables[0][before >> 24];
    }
  }
  return tables;
}
constexpr auto kCrc = Crc_tables();

std::uint32_t Crc_update(std::uint32_t crc, const std::uint8_t* p, std::size_t count) {
  const auto& t = kCrc;
  for (; count >= 8; count -= 8, p += 8) {
    const std::uint32_t high = crc ^ Big_endian_32(p);
    const std::uint32_t low = Big_endian_32(p + 4);
    crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFF] ^ t[5][(high >> 8) & 0xFF] ^
          t[4][high & 0xFF] ^ t[3][low >> 24] ^ t[2][(low >> 16) & 0xFF] ^ t[1][(low >> 8) & 0xFF] ^
          t[0][low & 0xFF];
  }
  for (; count > 0; --count, ++p) crc = (crc << 8) ^ t[0][((crc >> 24) ^ *p) & 0xFF];
  return crc;
}

}  // namespace

bool Ogg_crc_holds(const std::uint8_t* page_bytes, std::size_t size) {
  if (size < kPageHeader) return false;
  // The CRC field itself counts as zeros.
  constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t crc = Crc_update(0, page_bytes, 22);
  crc = Crc_update(crc, kZeros, 4);
  crc = Crc_update(crc, page_bytes + 26, size - 26);
  return crc == Little_endian_32(page_bytes + 22);
}

std::optional<Ogg_page> Read_ogg_page(Block_reader& reader, std::uint64_t offset) {
  const std::uint8_t* head = reader.At(offset, kPageHeader);
  if (head == nullptr || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return std::nullopt;
  Ogg_page page;
  page.offset = offset;
  page.continued = (head[5] & 1) != 0;
  page.first = (head[5] & 2) != 0;
  page.granule = static_cast<std::int64_t>(Little_endian_64(head + 6));
  page.serial = Little_endian_32(head + 14);
  const std::size_t segments = head[26];
  const std::uint8_t* table = reader.At(offset + kPageHeader, segments);
  if (table == nullptr) return std::nullopt;
  page.lacing.assign(table, table + segments);
  std::uint64_t body_size = 0;
  for (const std::uint8_t lace : page.lacing) body_size += lace;
  page.body = offset + kPageHeader + segments;
  page.end = page.body + body_size;
  if (page.end > reader.Size()) return std::nullopt;
  return page;
}

bool Ogg_packet_reader::Load_page() {
  while (pages_++ < kMostPages) {
    page_ = Read_ogg_page(reader_, next_page_);
    if (!page_) return false;
    next_page_ = page_->end;
    segment_ = 0;
    at_ = page_->body;
    if (page_->serial != serial_) continue;
    if (check_crcs_) {
      // A page is at most 65,307 bytes: it fits in one block.
      const auto size = static_cast<std::size_t>(page_->end - page_->offset);
      const std::uint8_t* bytes = reader_.At(page_->offset, size);
      if (bytes == nullptr || !Ogg_crc_holds(bytes, size)) break;
    }
    return true;
  }
  page_.reset();
  return false;
}

std::optional<Ogg_packet_reader::Packet> Ogg_packet_reader::Next(std::size_t head_size) {
  Packet packet;
  bool started = false;
  for (;;) {
    if (!page_ || segment_ >= page_->lacing.size()) {
      if (!Load_page()) return std::nullopt;
      // A page that continues a packet this reader never saw begin: skip that part.
      if (page_->continued && !started) {
        while (segment_ < page_->lacing.size()) {
          const std::uint8_t lace = page_->lacing[segment_++];
          at_ += lace;
          if (lace < 255) break;
        }
      }
      continue;  // the page may hold no segment at all
    }
    started = true;
    const std::uint8_t lace = page_->lacing[segment_++];
    if (packet.head.size() < head_size) {
      const std::size_t take = std::min<std::size_t>(lace, head_size - packet.head.size());
      if (take > 0) {
        const std::uint8_t* bytes = reader_.At(at_, take);
        if (bytes == nullptr) return std::nullopt;
        packet.head.insert(packet.head.end(), bytes, bytes + take);
      }
    }
    at_ += lace;
    packet.size += lace;
    if (lace < 255) {
      packet.page_granule = page_->granule;
      packet.last_on_page =
          std::none_of(page_->lacing.begin() + static_cast<std::ptrdiff_t>(segment_),
                       page_->lacing.end(), [](std::uint8_t l) { return l < 255; });
      return packet;
    }
  }
}

std::optional<std::int64_t> Last_ogg_granule(Byte_source& source, std::uint32_t serial) {
  const std::uint64_t size = source.Size();
  // The last page nearly always lies in the first, short tail; the longer one finds the page
  // before a last one cut short.
  int checked = 0;
  for (const std::uint64_t tail_bytes : {kShortTail, kTail}) {
    const std::uint64_t start = size - std::min(size, tail_bytes);
    const Byte_range range(source, start, size);
    const auto tail = range.Bytes();
    if (tail.size() < kPageHeader) return std::nullopt;
    for (std::size_t i = tail.size() - kPageHeader + 1; i-- > 0;) {
      if (tail[i] != 'O' || std::memcmp(tail.data() + i, "OggS", 4) != 0) continue;
      const std::uint8_t* head = tail.data() + i;
      const std::size_t segments = head[26];
      if (head[4] != 0 || i + kPageHeader + segments > tail.size()) continue;
      std::size_t page_size = kPageHeader + segments;
      for (std::size_t s = 0; s < segments; ++s) page_size += head[kPageHeader + s];
      if (i + page_size > tail.size()) continue;  // cut short by the end of the file
      const auto granule = static_cast<std::int64_t>(Little_endian_64(head + 6));
      if (Little_endian_32(head + 14) != serial || granule == -1) continue;
      if (Ogg_crc_holds(head, page_size)) return granule;
      if (++checked >= kMostChecked) return std::nullopt;
    }
    if (start == 0) break;
  }
  return std::nullopt;
}

}  // namespace sorvane
