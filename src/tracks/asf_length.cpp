/*
 * Times an ASF file from its header alone, with a look at the data object only when the file is
 * shorter than declared. Asf_length_ms checks the opening GUID, then steps from object to object
 * by their sizes, keeping the file properties and noting whether a stream is audio. The play
 * duration less the preroll gives the time, which must then pass Bytes_can_hold. For a file cut
 * short, that time is scaled by the share of packets still there.
 */
#include "tracks/asf_length.h"

#include <array>
#include <cstring>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

using Guid = std::array<std::uint8_t, 16>;

// The GUIDs as they lie in the file (the first three fields little-endian).
constexpr Guid kHeaderObject{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kDataObject{0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                               0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties{0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAudioMedia{0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                           0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

constexpr std::uint64_t kObjectHeader = 24;  // GUID and 64-bit size
constexpr std::uint64_t kHeaderObjectSize = 30;
// The 24-byte object header, a 16-byte file id, an 8-byte packet count and 2 reserved bytes; the
// first packet follows.
constexpr std::uint64_t kDataObjectHeader = 50;
constexpr std::uint32_t kBroadcastFlag = 1;
// More objects than any header holds: a header of tiny objects ends the walk here.
constexpr int kMostObjects = 4096;

bool Is(const std::uint8_t* p, const Guid& guid) {
  return std::memcmp(p, guid.data(), guid.size()) == 0;
}

struct File_properties {
  std::uint64_t file_size;
  std::uint64_t packets;
  std::uint64_t play_duration;  // in 100-ns units, preroll included
  std::uint64_t preroll_ms;
  std::uint32_t flags;
  std::uint32_t packet_size;  // 0 when packets vary in size
};

// Offsets count from the start of the object, its 24-byte header included. The last field read
// ends at byte 100, so the caller must have at least that many bytes at p.
File_properties Parse_file_properties(const std::uint8_t* p) {
  const std::uint32_t min_packet = Little_endian_32(p + 92);
  const std::uint32_t max_packet = Little_endian_32(p + 96);
  return {Little_endian_64(p + 40), Little_endian_64(p + 56),
          Little_endian_64(p + 64), Little_endian_64(p + 80),
          Little_endian_32(p + 88), min_packet == max_packet ? min_packet : 0};
}

}  // namespace

bool Is_asf(Byte_source& source) {
  std::array<std::uint8_t, 16> head{};
  return Read_exact(source, 0, head) && Is(head.data(), kHeaderObject);
}

std::optional<std::int64_t> Asf_length_ms(Byte_source& source) {
  std::array<std::uint8_t, kHeaderObjectSize> header{};
  if (!Read_exact(source, 0, header) || !Is(header.data(), kHeaderObject)) return std::nullopt;
  const std::uint64_t size = source.Size();
  // Clipped to the file, so a header that claims more than there is ends the walk at the last
  // byte.
  const std::uint64_t header_end = std::min(Little_endian_64(header.data() + 16), size);

  std::optional<File_properties> properties;
  bool audio = false;
  Block_reader reader(source);
  std::uint64_t offset = kHeaderObjectSize;
  for (int objects = 0; objects < kMostObjects && offset + kObjectHeader <= header_end; ++objects) {
    const std::uint8_t* object = reader.At(offset, kObjectHeader);
    if (object == nullptr) break;
    // Taken out now because the pointer holds only until the next call of At, and both branches
    // below make one.
    const std::uint64_t object_size = Little_endian_64(object + 16);
    // A size under 24 would stall the walk or step into the object's own header. The upper bound
    // keeps offset from passing header_end, so the subtraction here cannot wrap on the next round.
    if (object_size < kObjectHeader || object_size > header_end - offset) break;
    if (Is(object, kFileProperties)) {
      const std::uint8_t* body = object_size >= 104 ? reader.At(offset, 104) : nullptr;
      if (body != nullptr) properties = Parse_file_properties(body);
    } else if (Is(object, kStreamProperties) && object_size >= kObjectHeader + 16) {
      const std::uint8_t* type = reader.At(offset + kObjectHeader, 16);
      // One audio stream is enough: a video stream that comes later does not clear the flag.
      audio = audio || (type != nullptr && Is(type, kAudioMedia));
    }
    offset += object_size;
  }
  if (!properties || !audio || (properties->flags & kBroadcastFlag) != 0) return std::nullopt;

  // 10000 units of 100 ns make a millisecond: 1,830,000,000 units are 183,000 ms, and a preroll of
  // 3,000 leaves 180,000.
  const std::uint64_t play_ms = properties->play_duration / 10000;
  // Also keeps the unsigned subtraction below from wrapping when the preroll is the longer.
  if (play_ms <= properties->preroll_ms) return std::nullopt;
  auto ms = static_cast<std::int64_t>(play_ms - properties->preroll_ms);
  // A play duration that the file's bytes cannot hold is a damaged header's, not the track's:
  // the packets carry no count to take instead.
  if (!Bytes_can_hold(size, static_cast<std::uint64_t>(ms), 1000)) return std::nullopt;

  // Without one fixed packet size the packets left cannot be counted from bytes, so the declared
  // time stands.
  if (size < properties->file_size && properties->packet_size != 0 && properties->packets != 0) {
    // Cut short: only the packets still in the file play.
    std::array<std::uint8_t, 16> data{};
    // The data object has to follow the header directly. When the header itself is cut off,
    // header_end is the file's size and this read finds nothing.
    if (!Read_exact(source, header_end, data) || !Is(data.data(), kDataObject)) {
      return std::nullopt;
    }
    const std::uint64_t first_packet = header_end + kDataObjectHeader;
    // The division drops a packet that is only partly there.
    const std::uint64_t held =
        size > first_packet ? (size - first_packet) / properties->packet_size : 0;
    if (held == 0) return std::nullopt;
    if (held < properties->packets) {
      // With 250 of 1,000 packets left, 180,000 ms become 45,000. The product is taken in double,
      // as it could overflow 64 bits.
      ms = static_cast<std::int64_t>(static_cast<double>(ms) * static_cast<double>(held) /
                                     static_cast<double>(properties->packets));
    }
  }
  return ms;
}

}  // namespace sorvane
