/*
 * Checks the length found for ASF files built in memory from a description with working defaults.
 * Each case changes one or two fields or cuts the finished bytes, and expects the play time less
 * the preroll, a shorter time, or none. A second test bounds the bytes read of a header packed
 * with empty objects.
 */
#include "tracks/asf_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

std::string Le(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// The explicit 16, here and below, is needed because the bytes contain NULs, at which a plain
// literal would end.
const std::string kHeaderGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                              16);
const std::string kDataGuid("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const std::string kFileGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const std::string kStreamGuid("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65",
                              16);
const std::string kAudioGuid("\x40\x9E\x69\xF8\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B",
                             16);
const std::string kVideoGuid("\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5B\x44\x2B",
                             16);

// Describes a file to build; a test names only the fields it changes. The defaults give ten
// packets of 100 bytes and 7100 ms of play time, of which 3100 are preroll, so 4000 are left.
struct Asf {
  std::uint64_t play_ms = 3100 + 4000;
  std::uint64_t preroll_ms = 3100;
  std::uint32_t flags = 2;  // seekable
  std::string stream_type = kAudioGuid;
  bool file_properties = true;
  std::uint32_t packet_size = 100;
  std::uint64_t packets = 10;
};

std::string Object(const std::string& guid, const std::string& body) {
  // The size counts the object's own 24-byte head: 16 for the GUID and 8 for the size.
  return guid + Le(24 + body.size(), 8) + body;
}

std::string Build(const Asf& a) {
  std::string objects;
  std::uint32_t count = 0;
  if (a.file_properties) {
    std::string body = std::string(16, '\x11');  // file id
    body += Le(0, 8);                            // file size, set below
    // Durations are in units of 100 ns, 10000 to a millisecond, while the preroll below is in
    // milliseconds.
    body += Le(0, 8) + Le(a.packets, 8) + Le(a.play_ms * 10000, 8) + Le(a.play_ms * 10000, 8);
    body += Le(a.preroll_ms, 8) + Le(a.flags, 4) + Le(a.packet_size, 4) + Le(a.packet_size, 4) +
            Le(128000, 4);
    objects += Object(kFileGuid, body);
    ++count;
  }
  objects += Object(kStreamGuid, a.stream_type + std::string(16, '\0') + std::string(40, '\0'));
  ++count;
  std::string file = kHeaderGuid + Le(30 + objects.size(), 8) + Le(count, 4) + "\x01\x02" + objects;
  file += kDataGuid + Le(50 + a.packets * a.packet_size, 8) + std::string(16, '\0') +
          Le(a.packets, 8) + "\x01\x01";
  file += std::string(a.packets * a.packet_size, '\x82');
  // The file size is known only now. Its field lies after the 30-byte header, the 24-byte object
  // head and the 16-byte file id, so the file properties must stay the first object. Eight bytes
  // replace eight, which leaves the size true.
  if (a.file_properties) file.replace(30 + 24 + 16, 8, Le(file.size(), 8));
  return file;
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Asf_length_ms(source);
}

struct Asf_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Asf_length, Plays_the_duration_less_the_preroll) {
  const std::string whole = Build(Asf{});
  // Cutting 5 of 10 packets halves 4000 ms to 2000. The cut at byte 80 falls within the file
  // properties object, which spans bytes 30 to 133.
  const std::vector<Asf_case> cases = {
      {"preroll left out", whole, 4000},
      {"no preroll", Build(Asf{.play_ms = 2999, .preroll_ms = 0}), 2999},
      {"cut short after half of its packets", whole.substr(0, whole.size() - 5 * 100), 2000},
      {"not an audio stream", Build(Asf{.stream_type = kVideoGuid}), std::nullopt},
      {"a live broadcast", Build(Asf{.flags = 1}), std::nullopt},
      {"no file properties", Build(Asf{.file_properties = false}), std::nullopt},
      {"a duration within the preroll", Build(Asf{.play_ms = 3000, .preroll_ms = 3100}),
       std::nullopt},
      {"cut inside its header", whole.substr(0, 80), std::nullopt},
      {"no packet left", whole.substr(0, whole.size() - 10 * 100), std::nullopt},
      {"a play duration that the bytes cannot hold (392159:11 of a damaged header)",
       Build(Asf{.play_ms = 3100 + 23'529'551'000}), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Asf_length, Reads_little_of_a_header_of_tiny_objects) {
  // A header that declares itself 8 MiB long and is filled with empty objects.
  std::string header = kHeaderGuid + Le(30 + (8u << 20), 8) + Le(0, 4) + "\x01\x02";
  while (header.size() < (8u << 20)) header += Object(std::string(16, '\x33'), "");
  testing::Zero_tail_source source(header, header.size());
  EXPECT_EQ(Asf_length_ms(source), std::nullopt);
  // Reading all the 24-byte objects would take the full 8 MiB, so the limit holds only if the
  // reader stops early.
  EXPECT_LE(source.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
