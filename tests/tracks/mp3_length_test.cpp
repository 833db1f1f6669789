#include "tracks/mp3_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

// Frame kinds: the four header bytes and the frame's length in bytes.
struct Frame_kind {
  std::string header;
  std::size_t bytes;
};
// MPEG-1 layer III, 44.1 kHz, 128 kbit/s, joint stereo: 1152 samples.
const Frame_kind kMpeg1{"\xFF\xFB\x90\x44", 417};
// MPEG-2 layer III, 22.05 kHz, 64 kbit/s, mono: 576 samples.
const Frame_kind kMpeg2{"\xFF\xF3\x80\xC0", 208};
// MPEG-2.5 layer III, 8 kHz, 8 kbit/s, mono: 576 samples.
const Frame_kind kMpeg25{"\xFF\xE3\x18\xC0", 72};

std::string Frames(const Frame_kind& kind, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += kind.header + std::string(kind.bytes - 4, '\0');
  return out;
}

std::string Be32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// An MPEG-1 frame holding a Xing (or Info) header with a frame and byte count, a table of
// contents, a quality and a LAME tag that records `delay` and `padding`.
std::string Xing_frame(std::uint32_t frames, std::uint32_t bytes, int delay, int padding) {
  std::string body = kMpeg1.header + std::string(32, '\0') + "Xing" + Be32(0x0F) + Be32(frames) +
                     Be32(bytes) + std::string(100, '\0') + Be32(50) + "LAME3.100" +
                     std::string(12, '\0');
  body += static_cast<char>(delay >> 4);
  body += static_cast<char>(((delay & 0x0F) << 4) | (padding >> 8));
  body += static_cast<char>(padding & 0xFF);
  body.resize(kMpeg1.bytes, '\0');
  return body;
}

std::string Vbri_frame(std::uint32_t frames, std::uint32_t bytes) {
  std::string body = kMpeg1.header + std::string(32, '\0') + "VBRI" + std::string("\x00\x01", 2) +
                     std::string("\x04\x40\x00\x4B", 4) + Be32(bytes) + Be32(frames);
  body.resize(kMpeg1.bytes, '\0');
  return body;
}

std::string Id3v2(std::uint32_t size) {
  std::string tag = std::string("ID3\x03\x00\x00", 6);
  for (int shift : {21, 14, 7, 0}) tag += static_cast<char>((size >> shift) & 0x7F);
  return tag + std::string(size, '\0');
}

std::string Ape_tag() {
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  // An item whose value, read as audio, would look like the start of a frame.
  const std::string item = le32(4) + le32(0) + std::string("Title\0", 6) + kMpeg1.header;
  const std::uint32_t size = static_cast<std::uint32_t>(item.size()) + 32;
  return "APETAGEX" + le32(2000) + le32(size) + le32(1) + le32(0xA0000000u) + std::string(8, '\0') +
         item + "APETAGEX" + le32(2000) + le32(size) + le32(1) + le32(0x80000000u) +
         std::string(8, '\0');
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Mp3_length_ms(source);
}

struct Mp3_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

// 1152 samples at 44.1 kHz: 100 frames play 2612 ms.
const std::uint32_t kAudioBytes = 100 * 417;

TEST(Mp3_length, Measures_streams_by_their_headers_or_their_frames) {
  const std::vector<Mp3_case> cases = {
      {"MPEG-1 frames without a header", Frames(kMpeg1, 100), 2612},
      {"MPEG-2 frames", Frames(kMpeg2, 50), 50 * 576 * 1000 / 22050},
      {"MPEG-2.5 frames", Frames(kMpeg25, 30), 30 * 576 * 1000 / 8000},
      {"a Xing header's count less the LAME delay and padding",
       Xing_frame(100, kAudioBytes + 417, 576, 1000) + Frames(kMpeg1, 100),
       (100 * 1152 - 576 - 1000) * 1000 / 44100},
      {"a Xing count is trusted without walking the frames",
       Xing_frame(200, kAudioBytes + 417, 0, 0) + Frames(kMpeg1, 100), 200 * 1152 * 1000 / 44100},
      {"a Xing header that claims more bytes than the file holds: the frames there are counted",
       Xing_frame(100, 2 * kAudioBytes, 576, 1000) + Frames(kMpeg1, 40),
       (40 * 1152 - 576 - 529) * 1000 / 44100},
      {"a VBRI header's count", Vbri_frame(80, 81 * 417) + Frames(kMpeg1, 80),
       80 * 1152 * 1000 / 44100},
      // One changed byte in a count makes hours of a few seconds; the frames are counted.
      {"a Xing count that the bytes cannot hold even at 32 kbit/s",
       Xing_frame(0x7F000064, kAudioBytes + 417, 576, 1000) + Frames(kMpeg1, 100),
       (100 * 1152 - 576 - 529) * 1000 / 44100},
      {"a VBRI count that the bytes cannot hold",
       Vbri_frame(0x00010050, 81 * 417) + Frames(kMpeg1, 80), 80 * 1152 * 1000 / 44100},
      {"a frame cut short by the end of the file still plays",
       Frames(kMpeg1, 10) + Frames(kMpeg1, 1).substr(0, 100), 11 * 1152 * 1000 / 44100},
      {"junk between frames is stepped over",
       Frames(kMpeg1, 50) + std::string(300, 'x') + Frames(kMpeg1, 50), 2612},
      {"ID3v2 tags, two of them, in front", Id3v2(5000) + Id3v2(300) + Frames(kMpeg1, 100), 2612},
      {"APE and ID3v1 tags behind", Frames(kMpeg1, 100) + Ape_tag() + "TAG" + std::string(125, ' '),
       2612},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Mp3_length, Fails_for_bytes_without_mpeg_audio) {
  const std::vector<Mp3_case> cases = {
      {"nothing", "", std::nullopt},
      {"text", std::string(5000, 'a'), std::nullopt},
      {"an ID3v2 tag alone", Id3v2(1000), std::nullopt},
      {"a lone frame header in junk", std::string(500, 'x') + kMpeg1.header + std::string(500, 'x'),
       std::nullopt},
      {"a tag that declares more than the file", Id3v2(100).substr(0, 50), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Mp3_length, Steps_over_a_cover_picture_without_reading_it) {
  const std::string bytes =
      Id3v2(8 << 20) + Xing_frame(100, kAudioBytes + 417, 576, 1000) + Frames(kMpeg1, 100);
  testing::Zero_tail_source source(bytes, bytes.size());
  EXPECT_EQ(Mp3_length_ms(source), (100 * 1152 - 1576) * 1000 / 44100);
  EXPECT_LT(source.Bytes_read(), 256u * 1024);
}

// A huge constant-rate stream without a header: MPEG-1 layer III at 48 kHz and 128 kbit/s,
// whose frames are all 384 bytes, made up as it is read.
class Endless_frames final : public Byte_source {
 public:
  explicit Endless_frames(std::uint64_t size) : size_(size) {}
  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    static constexpr std::uint8_t kHeader[4] = {0xFF, 0xFB, 0x94, 0x44};
    std::size_t count = 0;
    for (; count < out.size() && offset + count < size_; ++count) {
      const std::uint64_t in_frame = (offset + count) % 384;
      out[count] = in_frame < 4 ? kHeader[in_frame] : 0;
    }
    read_ += count;
    return count;
  }
  std::uint64_t Bytes_read() const { return read_; }

 private:
  std::uint64_t size_;
  std::uint64_t read_ = 0;
};

TEST(Mp3_length, Reads_a_bounded_part_of_a_huge_file) {
  constexpr std::uint64_t kMostRead = 48u << 20;
  {
    // Five frames, then 4 GiB of zeros: the frames play, the zeros hold nothing.
    testing::Zero_tail_source source(Frames(kMpeg1, 5), testing::k4GiB);
    EXPECT_EQ(Mp3_length_ms(source), 5 * 1152 * 1000 / 44100);
    EXPECT_LE(source.Bytes_read(), kMostRead);
  }
  {
    // 4 GiB of frames of one bit rate: past what is walked, the rest is timed from its bytes.
    Endless_frames source(testing::k4GiB);
    const auto frames = (testing::k4GiB + 383) / 384;
    EXPECT_NEAR(static_cast<double>(Mp3_length_ms(source).value_or(0)),
                static_cast<double>(frames * 1152 * 1000 / 48000), 30);
    EXPECT_LE(source.Bytes_read(), kMostRead);
  }
}

}  // namespace
}  // namespace sorvane
