/*
 * Builds small FLAC streams byte by byte and checks the length in milliseconds that Flac_length_ms
 * gives for them. A stream is the "fLaC" marker, a STREAMINFO block and frames that carry junk for
 * sound but correct checksums. The length can come from the total in STREAMINFO or from where the
 * last whole frame ends, so the cases leave out, cut or contradict one of them to show which one
 * counts. The last test bounds the bytes read from a 4 GiB file.
 */
#include "tracks/flac_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"
#include "tracks/flac_frame.h"

namespace sorvane {
namespace {

using testing::Be16;
using testing::Be32;

constexpr unsigned kBlock = 4096;
constexpr unsigned kRate = 44100;

// CRC-8 with the polynomial 0x07, highest bit first, starting from 0. The mask is needed only
// where a set top bit is shifted out.
std::uint8_t Crc8(const std::string& bytes) {
  unsigned crc = 0;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) ? ((crc << 1) ^ 0x07) & 0xFF : crc << 1;
  }
  return static_cast<std::uint8_t>(crc);
}

// The number of a frame (or first sample) coded like UTF-8.
std::string Coded(std::uint64_t number) {
  if (number < 0x80) return std::string(1, static_cast<char>(number));
  std::string tail;
  int bytes = 1;
  while (number >= (1u << (6 - bytes))) {
    tail.insert(tail.begin(), static_cast<char>(0x80 | (number & 0x3F)));
    number >>= 6;
    ++bytes;
  }
  // The lead byte starts with as many one bits as the code has bytes. For 3000 the loop leaves the
  // tail AE B8 and 3 bytes, so the lead is E0 and the code E0 AE B8.
  const unsigned lead = (0xFF00u >> bytes) & 0xFF;
  return static_cast<char>(lead | number) + tail;
}

// A mono frame of `block` samples (coded in 16 bits after the header) whose body is junk, with
// its CRC-8 and CRC-16. `number` is the frame's number, or its first sample when `variable`.
std::string Frame(std::uint64_t number, unsigned block, bool variable = false) {
  std::string header = std::string("\xFF", 1) + static_cast<char>(variable ? 0xF9 : 0xF8) +
                       static_cast<char>(0x70) + static_cast<char>(0x08) + Coded(number) +
                       Be16(block - 1);
  // The CRC-8 covers every header byte before it, and the CRC-16 below covers the header, the
  // CRC-8 and the body. Each must therefore be added after the bytes it sums.
  header += static_cast<char>(Crc8(header));
  std::string frame = header + std::string(300, static_cast<char>(number * 7 + 1));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
  return frame + Be16(Flac_crc16(bytes, frame.size()));
}

std::string Stream_info(std::uint64_t total, unsigned rate = kRate, bool last = true) {
  std::string body = Be16(kBlock) + Be16(kBlock) + std::string(3, '\0') + std::string(3, '\0');
  // Packs 20 bits of rate, 3 of channels less one (0, mono), 5 of sample bits less one (15) and 36
  // of total samples. The total must stay below 2^36 or it spills into the sample bits.
  const std::uint64_t packed = (std::uint64_t{rate} << 44) | (std::uint64_t{15} << 36) | total;
  body += Be32(static_cast<std::uint32_t>(packed >> 32)) + Be32(static_cast<std::uint32_t>(packed));
  body += std::string(16, '\0');  // MD5
  return std::string(1, static_cast<char>(last ? 0x80 : 0x00)) + std::string("\0\0\x22", 3) + body;
}

// `frames` frames of kBlock samples, the last one holding `last_block`.
std::string Frames(int frames, unsigned last_block) {
  std::string out;
  for (int i = 0; i < frames; ++i) out += Frame(i, i + 1 == frames ? last_block : kBlock);
  return out;
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Flac_length_ms(source);
}

struct Flac_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Flac_length, Takes_the_total_or_the_end_of_the_last_whole_frame) {
  // Matches what Frames(10, 1000) holds, 37,864 samples or 858 ms, so the total and the last
  // frame's end agree.
  constexpr std::uint64_t kTotal = 9 * kBlock + 1000;
  const std::string frames = Frames(10, 1000);
  // The first byte marks the last metadata block, of type 1, and the next three give its 16 bytes
  // of body.
  const std::string padding = std::string("\x81\x00\x00\x10", 4) + std::string(16, '\0');
  std::string variable;
  for (std::uint64_t i = 0; i < 5; ++i) variable += Frame(i * 3000, 3000, true);
  // With the tenth frame cut, nine whole frames end at 36,864 samples, so 835 ms is expected
  // although STREAMINFO still claims 858. The variable stream's last frame starts at sample 12,000
  // and holds 3,000, which makes 340 ms.
  const std::vector<Flac_case> cases = {
      {"the total of STREAMINFO", "fLaC" + Stream_info(kTotal) + frames, kTotal * 1000 / kRate},
      {"a padding block after STREAMINFO",
       "fLaC" + Stream_info(kTotal, kRate, false) + padding + frames, kTotal * 1000 / kRate},
      {"a total of 0, as from a pipe: the last frame's end", "fLaC" + Stream_info(0) + frames,
       kTotal * 1000 / kRate},
      {"cut short in its last frame: the frames before it",
       "fLaC" + Stream_info(kTotal) + frames.substr(0, frames.size() - 100),
       9 * kBlock * 1000 / kRate},
      {"an ID3v1 tag behind the frames",
       "fLaC" + Stream_info(0) + frames + "TAG" + std::string(125, ' '), kTotal * 1000 / kRate},
      {"frames numbered by their first sample", "fLaC" + Stream_info(0) + variable,
       15000 * 1000 / kRate},
      {"a rate of 0", "fLaC" + Stream_info(kTotal, 0) + frames, std::nullopt},
      {"no STREAMINFO", "fLaC" + padding + frames, std::nullopt},
      {"STREAMINFO and nothing else", "fLaC" + Stream_info(kTotal), std::nullopt},
      {"no frame and no total", "fLaC" + Stream_info(0) + std::string(5000, 'x'), std::nullopt},
      {"no frame and a total that the bytes cannot hold",
       "fLaC" + Stream_info(std::uint64_t{1} << 35) + std::string(5000, 'x'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Flac_length, Reads_little_of_a_huge_file) {
  // No total is given, and the only frames lie at the far start of the file. The reader must give
  // up within 2 MiB instead of searching all the zeros.
  testing::Zero_tail_source source("fLaC" + Stream_info(0) + Frames(3, kBlock), testing::k4GiB);
  EXPECT_EQ(Flac_length_ms(source), std::nullopt);
  EXPECT_LE(source.Bytes_read(), 2u << 20);
}

}  // namespace
}  // namespace sorvane
