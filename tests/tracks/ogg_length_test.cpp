#include "tracks/ogg_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Le16;
using testing::Le32;
using testing::Le64;

std::uint32_t Ogg_crc(const std::string& page) {
  std::uint32_t crc = 0;
  for (const unsigned char byte : page) {
    crc ^= std::uint32_t{byte} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

constexpr std::uint8_t kFirst = 2;
constexpr std::uint8_t kLast = 4;

// A page holding whole packets, with its CRC.
std::string Page(std::uint32_t serial, std::uint32_t sequence, std::int64_t granule,
                 const std::vector<std::string>& packets, std::uint8_t flags = 0) {
  std::string lacing, body;
  for (const auto& packet : packets) {
    std::size_t left = packet.size();
    for (; left >= 255; left -= 255) lacing += static_cast<char>(255);
    lacing += static_cast<char>(left);
    body += packet;
  }
  std::string page = "OggS" + std::string(1, '\0') + static_cast<char>(flags) +
                     Le64(static_cast<std::uint64_t>(granule)) + Le32(serial) + Le32(sequence) +
                     Le32(0) + static_cast<char>(lacing.size()) + lacing + body;
  page.replace(22, 4, Le32(Ogg_crc(page)));
  return page;
}

// A stream whose audio pages hold `per_page` packets of `samples` each (the first packet of a
// Vorbis stream gives none), its granules shifted by `offset` as in a stream cut from a longer
// one.
struct Stream_shape {
  std::vector<std::string> headers;  // one page each, the first marked as the beginning
  std::string packet;
  std::int64_t samples_per_packet;
  bool first_packet_silent;
};

std::string Stream(const Stream_shape& shape, int pages, int per_page, std::int64_t offset,
                   std::uint32_t serial = 7) {
  std::string out;
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < shape.headers.size(); ++i) {
    out += Page(serial, sequence++, 0, {shape.headers[i]}, i == 0 ? kFirst : 0);
  }
  std::int64_t granule = offset;
  for (int p = 0; p < pages; ++p) {
    granule += per_page * shape.samples_per_packet;
    if (p == 0 && shape.first_packet_silent) granule -= shape.samples_per_packet;
    out += Page(serial, sequence++, granule, std::vector<std::string>(per_page, shape.packet),
                p + 1 == pages ? kLast : 0);
  }
  return out;
}

// Opus: 20 ms CELT packets (960 samples at 48 kHz), a pre-skip of 312.
const Stream_shape kOpus{{"OpusHead" + std::string(1, '\1') + std::string(1, '\2') + Le16(312) +
                              Le32(44100) + Le16(0) + std::string(1, '\0'),
                          "OpusTags" + Le32(0) + Le32(0)},
                         std::string("\x98\x11\x22", 3),
                         960,
                         false};

// Vorbis at 44.1 kHz with blocks of 256 and 2048 samples and a setup header whose two modes
// (short, long) sit at its end, so every packet of mode 1 adds (2048 + 2048) / 4 samples.
std::string Vorbis_setup() {
  // The modes, written low bit first: a count of 2 - 1 in 6 bits, then per mode its block flag,
  // 16 + 16 zero bits and an 8-bit mapping, then the framing bit.
  std::vector<int> bits;
  const auto put = [&bits](unsigned value, int count) {
    for (int i = 0; i < count; ++i) bits.push_back((value >> i) & 1);
  };
  put(1, 6);
  for (unsigned flag : {0u, 1u}) put(flag, 1), put(0, 32), put(0, 8);
  put(1, 1);
  std::string packed((bits.size() + 7) / 8, '\0');
  for (std::size_t i = 0; i < bits.size(); ++i)
    packed[i / 8] |= static_cast<char>(bits[i] << (i % 8));
  return "\x05vorbis" + std::string(40, '\x5A') + packed;
}

const Stream_shape kVorbis{
    {"\x01vorbis" + Le32(0) + std::string(1, '\2') + Le32(44100) + Le32(0) + Le32(128000) +
         Le32(0) + std::string(1, '\xB8') + std::string(1, '\1'),
     "\x03vorbis" + Le32(0) + Le32(0) + std::string(1, '\1'), Vorbis_setup()},
    std::string("\x02\x33\x44", 3),
    1024,
    true};

// FLAC in Ogg at 44.1 kHz: the mapping header with STREAMINFO, then frames of 4096 samples
// (their headers' CRC-8 precomputed for frame number 0, which the reader does not check
// against the page).
std::string Flac_mapping_header() {
  const std::string stream_info = std::string("\x10\x00\x10\x00", 4) + std::string(6, '\0') +
                                  std::string("\x0A\xC4\x40\xF0\x00\x00\x00\x00", 8) +
                                  std::string(16, '\0');
  return "\x7F"
         "FLAC" +
         std::string("\x01\x00\x00\x00", 4) + "fLaC" + std::string("\x80\x00\x00\x22", 4) +
         stream_info;
}

std::string Flac_frame() {
  // Fixed block size, 4096 samples (code 12), rate from STREAMINFO, mono, 16 bits, frame 0.
  std::string header("\xFF\xF8\xC0\x08\x00", 5);
  unsigned crc = 0;
  for (const unsigned char byte : header) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) ? ((crc << 1) ^ 0x07) & 0xFF : crc << 1;
  }
  return header + static_cast<char>(crc) + std::string(40, '\x11');
}

const Stream_shape kFlac{{Flac_mapping_header()}, Flac_frame(), 4096, false};

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Ogg_length_ms(source);
}

struct Ogg_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Ogg_length, Takes_the_last_granule_less_where_the_stream_began) {
  // 10 pages of 25 packets.
  constexpr std::int64_t kOpusMs = (10 * 25 * 960 - 312) * 1000 / 48000;
  constexpr std::int64_t kVorbisMs = (10 * 25 - 1) * 1024 * 1000 / 44100;
  constexpr std::int64_t kFlacMs = 10 * 25 * 4096 * 1000 / 44100;
  const std::string theora = Page(3, 0, 0, {"\x80theora" + std::string(30, '\0')}, kFirst);
  const std::string opus = Stream(kOpus, 10, 25, 0);
  std::string broken_last_page = opus;
  broken_last_page[broken_last_page.size() - 1] ^= 1;
  // One changed byte in the headers or the first audio page, whose CRC then fails: a lacing
  // value, a table-of-contents byte (20 ms packets become 17 frames each) or the granule no
  // longer tell where the stream began. An Opus file of 3 s once lasted 11 s so.
  const std::size_t first_audio = opus.find("OggS", opus.find("OggS", 1) + 1);
  const auto changed = [&opus](std::size_t at, char bits) {
    std::string bytes = opus;
    bytes[at] = static_cast<char>(bytes[at] ^ bits);
    return bytes;
  };
  const std::vector<Ogg_case> cases = {
      {"Opus, less its pre-skip", opus, kOpusMs},
      {"Opus cut from a longer stream", Stream(kOpus, 10, 25, 480000), kOpusMs},
      {"Vorbis", Stream(kVorbis, 10, 25, 0), kVorbisMs},
      {"Vorbis cut from a longer stream", Stream(kVorbis, 10, 25, 1234567), kVorbisMs},
      {"FLAC in Ogg", Stream(kFlac, 10, 25, 0), kFlacMs},
      {"a video stream begins first", theora + Stream(kOpus, 10, 25, 0), kOpusMs},
      {"cut short in its last page: the page before", opus.substr(0, opus.size() - 20),
       (9 * 25 * 960 - 312) * 1000 / 48000},
      {"a last page whose CRC fails: the page before", broken_last_page,
       (9 * 25 * 960 - 312) * 1000 / 48000},
      {"a changed lacing value on the first audio page: the stream begins at 0",
       changed(first_audio + 27, 7), kOpusMs},
      {"a changed table-of-contents byte on the first audio page", changed(first_audio + 52, 3),
       kOpusMs},
      {"a changed granule on the first audio page", changed(first_audio + 8, 0x40), kOpusMs},
      {"a changed pre-skip: a damaged identification header", changed(38, 0x80), std::nullopt},
      {"Vorbis whose first granule is below its packets' samples: those before 0 are not played",
       Stream(kVorbis, 10, 25, -5000), ((10 * 25 - 1) * 1024 - 5000) * 1000 / 44100},
      {"a last page whose granule the bytes cannot hold",
       opus + Page(7, 10, std::int64_t{1} << 40, {kOpus.packet}, kLast), std::nullopt},
      {"no audio stream", theora + Page(3, 1, 100, {"abc"}), std::nullopt},
      {"headers only", Stream(kOpus, 0, 0, 0), std::nullopt},
      {"not Ogg", "OggT" + opus.substr(4), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Ogg_length, Reads_little_of_a_huge_file) {
  testing::Zero_tail_source source(Stream(kOpus, 3, 25, 0), testing::k4GiB);
  EXPECT_EQ(Ogg_length_ms(source), std::nullopt);
  EXPECT_LE(source.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
