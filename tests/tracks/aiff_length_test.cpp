/*
 * Checks the length found for AIFF and AIFF-C files that small helpers assemble in memory from
 * nested chunks. One table pairs each file with its length in milliseconds, or with none where the
 * header or the sound data gives no usable answer. A second test bounds how much is read of a huge
 * file of empty chunks.
 */
#include "tracks/aiff_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Be16;
using testing::Be32;

std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + Be32(static_cast<std::uint32_t>(body.size())) + body;
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: `Piste`
  // has size 5 but takes 6 bytes.
  if (body.size() % 2) out += '\0';
  return out;
}

// An 80-bit extended number holding a whole rate.
std::string Extended(std::uint32_t rate) {
  // Shifts the rate until its top bit is set, as this format stores the leading 1. For 44100 that
  // takes 16 shifts: exponent 15, stored as 0x400E, and mantissa 0xAC440000. The rate must not be
  // 0, which would never end the loop.
  int exponent = 31;
  while ((rate & 0x80000000u) == 0) {
    rate <<= 1;
    --exponent;
  }
  return Be16(static_cast<unsigned>(16383 + exponent)) + Be32(rate) + Be32(0);
}

std::string Comm(unsigned channels, std::uint32_t frames, unsigned bits, const std::string& rate,
                 const std::string& compression = {}) {
  return Chunk("COMM", Be16(channels) + Be32(frames) + Be16(bits) + rate + compression);
}

std::string Ssnd(std::size_t bytes) {
  // Two zero fields, offset and block size, come before the samples; `bytes` counts the samples
  // alone.
  return Chunk("SSND", Be32(0) + Be32(0) + std::string(bytes, '\0'));
}

std::string Form(const char* type, const std::string& chunks) {
  // The size counts the 4-byte type and the chunks, but not `FORM` and the size field itself.
  return "FORM" + Be32(static_cast<std::uint32_t>(chunks.size() + 4)) + type + chunks;
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Aiff_length_ms(source);
}

struct Aiff_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Aiff_length, Counts_the_frames_over_the_extended_rate) {
  const std::string k44100 = Extended(44100);
  // 22,254.5454... Hz, the rate of the first Macintosh: 0x400DADDD1745D1745D17.
  const std::string kMacRate("\x40\x0D\xAD\xDD\x17\x45\xD1\x74\x5D\x17", 10);
  // Lengths are cut, not rounded: 22254 frames at 22254.54 Hz give 999. In the IMA ADPCM case,
  // 1378 packets of 34 bytes for each of 2 channels hold 88192 frames, so 1999 ms. Where COMM
  // declares more than the data holds, the data decides: 400 bytes at 4 a frame are 100 frames, so
  // 2 ms.
  const std::vector<Aiff_case> cases = {
      {"16-bit stereo", Form("AIFF", Comm(2, 66150, 16, k44100) + Ssnd(66150 * 4)), 1500},
      {"24-bit mono at 8 kHz", Form("AIFF", Comm(1, 12000, 24, Extended(8000)) + Ssnd(36000)),
       1500},
      {"a fractional rate", Form("AIFF", Comm(1, 22254, 8, kMacRate) + Ssnd(22254)), 999},
      {"chunks before COMM and an odd-sized one",
       Form("AIFF", Chunk("NAME", "Piste") + Chunk("ANNO", "x") + Comm(2, 44100, 16, k44100) +
                        Ssnd(44100 * 4)),
       1000},
      {"AIFF-C, big-endian PCM",
       Form("AIFC",
            Chunk("FVER", Be32(0xA2805140)) +
                Comm(2, 44100, 16, k44100, "NONE" + std::string("\x0Enot compressed\0", 16)) +
                Ssnd(44100 * 4)),
       1000},
      {"AIFF-C, little-endian PCM",
       Form("AIFC", Comm(2, 88200, 16, k44100, "sowt\0\0") + Ssnd(88200 * 4)), 2000},
      {"AIFF-C, 32-bit float",
       Form("AIFC", Comm(1, 88200, 32, k44100, "fl32\0\0") + Ssnd(88200 * 4)), 2000},
      {"AIFF-C, A-law", Form("AIFC", Comm(1, 8000, 16, Extended(8000), "alaw\0\0") + Ssnd(8000)),
       1000},
      {"AIFF-C, IMA ADPCM: 64 frames to a 34-byte packet",
       Form("AIFC", Comm(2, 1378, 16, k44100, "ima4\0\0") + Ssnd(1378 * 68)), 1999},
      {"cut short: the frames the data still holds",
       Form("AIFF", Comm(2, 441000, 16, k44100) + Ssnd(44100 * 4)), 1000},
      {"a frame count no data backs", Form("AIFF", Comm(2, 0xFFFFFFFF, 16, k44100) + Ssnd(400)), 2},
      {"no frame", Form("AIFF", Comm(2, 0, 16, k44100) + Ssnd(400)), std::nullopt},
      {"no sound data", Form("AIFF", Comm(2, 44100, 16, k44100)), std::nullopt},
      {"no COMM", Form("AIFF", Ssnd(400)), std::nullopt},
      {"an encoding whose frames cannot be counted",
       Form("AIFC", Comm(1, 8000, 16, Extended(8000), "QDM2\0\0") + Ssnd(8000)), std::nullopt},
      {"AIFF-C, integer samples of 65,535 bits",
       Form("AIFC", Comm(2, 88200, 65535, k44100, "NONE\0\0") + Ssnd(88200 * 4)), std::nullopt},
      {"no channel", Form("AIFF", Comm(0, 44100, 16, k44100) + Ssnd(44100 * 4)), std::nullopt},
      {"a rate of 34 Hz", Form("AIFF", Comm(1, 3400, 16, Extended(34)) + Ssnd(6800)), std::nullopt},
      {"a negative rate",
       Form("AIFF", Comm(1, 3400, 16, "\xC0\x0E\xAC\x44" + std::string(6, '\0')) + Ssnd(6800)),
       std::nullopt},
      {"an infinite rate",
       Form("AIFF", Comm(1, 3400, 16, "\x7F\xFF" + std::string(8, '\0')) + Ssnd(6800)),
       std::nullopt},
      {"COMM cut short", Form("AIFF", Chunk("COMM", Be16(2) + Be32(44100))), std::nullopt},
      {"not AIFF", "FORM" + Be32(4) + "8SVX", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Aiff_length, Reads_little_of_a_huge_file) {
  // A FORM header, then zeros: 4 GiB of empty chunk headers.
  testing::Zero_tail_source zeros("FORM" + Be32(0xFFFFFFFF) + "AIFF", testing::k4GiB);
  EXPECT_EQ(Aiff_length_ms(zeros), std::nullopt);
  // At 8 bytes a header, 1 MiB covers 131072 of the empty chunks, so the reader must give up long
  // before the end.
  EXPECT_LE(zeros.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
