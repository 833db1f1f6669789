#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tracks/block_reader.h"

namespace sorvane {

// One Ogg page's header and segment table.
struct Ogg_page {
  std::uint64_t offset = 0;
  bool continued = false;     // the first packet began on an earlier page
  bool first = false;         // the beginning of a logical stream
  std::int64_t granule = -1;  // -1 when no packet ends on the page
  std::uint32_t serial = 0;
  std::vector<std::uint8_t> lacing;
  std::uint64_t body = 0;  // where the packets' bytes begin
  std::uint64_t end = 0;   // the offset after the page
};

// The page at `offset` when its header is whole and its bytes fit within the source.
std::optional<Ogg_page> Read_ogg_page(Block_reader& reader, std::uint64_t offset);

// Whether the page's CRC holds over its bytes in `page_bytes`.
bool Ogg_crc_holds(const std::uint8_t* page_bytes, std::size_t size);

// The packets of one logical stream in order, gathered from its pages from the start of the
// file on; only the first bytes of each packet, as many as asked, are kept.
class Ogg_packet_reader {
 public:
  struct Packet {
    std::vector<std::uint8_t> head;  // at most the size asked for
    std::uint64_t size = 0;
    std::int64_t page_granule = -1;  // of the page the packet ends on
    bool last_on_page = false;       // the packet that the page's granule counts up to
  };

  Ogg_packet_reader(Block_reader& reader, std::uint32_t serial)
      : reader_(reader), serial_(serial) {}

  // The next packet with its first `head_size` bytes, or nothing at the end of the stream or
  // the first damage.
  std::optional<Packet> Next(std::size_t head_size);

  // From the next page on, a page of the stream whose CRC does not hold is damage.
  void Check_crcs() { check_crcs_ = true; }

 private:
  bool Load_page();

  Block_reader& reader_;
  std::uint32_t serial_;
  std::uint64_t next_page_ = 0;
  std::optional<Ogg_page> page_;
  std::size_t segment_ = 0;
  std::uint64_t at_ = 0;  // the offset of the next segment's bytes
  int pages_ = 0;
  bool check_crcs_ = false;
};

// The granule of the last whole page of stream `serial` found in the last bytes of the file,
// or nothing when there is none.
std::optional<std::int64_t> Last_ogg_granule(Byte_source& source, std::uint32_t serial);

}  // namespace sorvane
