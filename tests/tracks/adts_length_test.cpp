/*
 * Checks the length found for ADTS streams built in memory: plain runs of frames, runs with a tag
 * or junk among them, and input that should give no length. Expected values are samples times 1000
 * over the rate, cut to whole milliseconds. A last test bounds the bytes read from a huge source.
 */
#include "tracks/adts_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

// An ADTS frame of AAC LC, stereo, without CRC, of `bytes` bytes holding `blocks` raw data
// blocks of 1,024 samples; `rate_index` 4 is 44.1 kHz, 11 is 8 kHz.
std::string Frame(unsigned bytes, unsigned rate_index = 4, unsigned blocks = 1) {
  std::string header(7, '\0');
  header[0] = '\xFF';
  header[1] = '\xF1';
  header[2] = static_cast<char>(0x40 | (rate_index << 2));
  // The 13-bit frame length, header included, spans three bytes: 2 bits here, 8 in the next and 3
  // at the top of byte 5. For 201 they are 0, 25 and 1. `bytes` must lie between 7 and 8191.
  header[3] = static_cast<char>(0x80 | ((bytes >> 11) & 3));
  header[4] = static_cast<char>(bytes >> 3);
  header[5] = static_cast<char>(((bytes & 7) << 5) | 0x1F);
  header[6] = static_cast<char>(0xFC | (blocks - 1));
  return header + std::string(bytes - 7, '\x5A');
}

std::string Frames(int count, unsigned rate_index = 4, unsigned blocks = 1) {
  std::string out;
  // Sizes run from 200 to 249 and repeat, so no fixed step leads from frame to frame.
  for (int i = 0; i < count; ++i) out += Frame(200 + i % 50, rate_index, blocks);
  return out;
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Adts_length_ms(source);
}

struct Adts_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Adts_length, Counts_the_frames) {
  // The tag's size has 7 bits a byte: 2 * 128 = 256, the zeros that follow. The explicit 10 keeps
  // the NULs of the literal.
  const std::string id3 =
      std::string("ID3\x03\x00\x00\x00\x00\x02\x00", 10) + std::string(256, '\0');
  const std::vector<Adts_case> cases = {
      {"44.1 kHz", Frames(100), 100 * 1024 * 1000 / 44100},
      {"8 kHz, two blocks a frame", Frames(30, 11, 2), 30 * 2048 * 1000 / 8000},
      {"an ID3v2 tag in front", id3 + Frames(100), 100 * 1024 * 1000 / 44100},
      {"junk between frames", Frames(50) + std::string(300, 'x') + Frames(50),
       100 * 1024 * 1000 / 44100},
      {"text", std::string(5000, 'a'), std::nullopt},
      {"a lone header in junk", std::string(100, 'x') + Frame(200) + std::string(100, 'x'),
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Adts_length, Reads_little_of_a_huge_file) {
  testing::Zero_tail_source source(Frames(5), testing::k4GiB);
  EXPECT_EQ(Adts_length_ms(source), 5 * 1024 * 1000 / 44100);
  EXPECT_LE(source.Bytes_read(), 48u << 20);
}

}  // namespace
}  // namespace sorvane
