/*
 * Checks that a track's length is found from its bytes alone, whichever audio or video format they
 * hold. The builders here assemble in memory just enough of each format for a length to be worked
 * out, with size fields that match what follows them. Each test walks a table of such strings,
 * wraps one in a byte source and compares the milliseconds, or the empty result, with the expected
 * value.
 */
#include "tracks/track_length_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "test_bytes.h"

namespace sorvane {
namespace {

// An ID3v2 size holds seven bits a byte, so 300 is written as 2 and 44 (2 * 128 + 44). Only the
// low two of its four bytes are filled, which is enough up to 16383.
std::string Id3v2(unsigned size) {
  return std::string("ID3\x04\x00\x00\x00\x00", 8) + static_cast<char>(size >> 7) +
         static_cast<char>(size & 0x7F) + std::string(size, '\0');
}

// 40 MPEG-1 layer III frames, 44.1 kHz, 128 kbit/s.
std::string Mp3_frames() {
  std::string out;
  // A frame takes 144 * 128000 / 44100 = 417 bytes, rounded down: 4 of header and 413 of body. Any
  // other total would misplace the next header.
  for (int i = 0; i < 40; ++i) out += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  return out;
}

// 40 ADTS frames of AAC at 44.1 kHz, 200 bytes each.
std::string Adts_frames() {
  std::string out;
  for (int i = 0; i < 40; ++i) {
    // The header gives the whole frame's length, 0x19 * 8 = 200, hence 193 bytes after its own 7.
    // The filler holds no 0xFF, so no false sync word appears.
    out += std::string("\xFF\xF1\x50\x80\x19\x1F\xFC", 7) + std::string(193, '\x5A');
  }
  return out;
}

// 1.5 s of 8-bit mono AIFF at 8 kHz, or as many frames as asked.
std::string Aiff(std::uint32_t frames = 12000) {
  // The rate is an 80-bit float: 2 to the power 0x400B - 0x3FFF = 12, times 0xFA / 0x80, is 8000.
  const std::string comm = "COMM" + testing::Be32(18) + testing::Be16(1) + testing::Be32(frames) +
                           testing::Be16(8) + std::string("\x40\x0B\xFA", 3) + std::string(7, '\0');
  const std::string ssnd = "SSND" + testing::Be32(8 + frames) + std::string(8 + frames, '\0');
  return "FORM" + testing::Be32(static_cast<std::uint32_t>(4 + comm.size() + ssnd.size())) +
         "AIFF" + comm + ssnd;
}

// An AVI of 50 frames at 25 a second.
std::string Avi() {
  // Both headers agree on two seconds: 50 frames of 40000 microseconds here, 50 frames at 25 / 1
  // in strh.
  const std::string avih = "avih" + testing::Le32(56) + testing::Le32(40000) +
                           std::string(12, '\0') + testing::Le32(50) + std::string(36, '\0');
  const std::string strh = "strh" + testing::Le32(56) + "vids" + std::string(16, '\0') +
                           testing::Le32(1) + testing::Le32(25) + testing::Le32(0) +
                           testing::Le32(50) + std::string(20, '\0');
  const std::string strl =
      "LIST" + testing::Le32(static_cast<std::uint32_t>(4 + strh.size())) + "strl" + strh;
  const std::string hdrl =
      "LIST" + testing::Le32(static_cast<std::uint32_t>(4 + avih.size() + strl.size())) + "hdrl" +
      avih + strl;
  const std::string movi = "LIST" + testing::Le32(4 + 50 * 8) + "movi" + std::string(50 * 8, '\0');
  return "RIFF" + testing::Le32(static_cast<std::uint32_t>(4 + hdrl.size() + movi.size())) +
         "AVI " + hdrl + movi;
}

// A WebM file whose segment lasts 2.5 s, and a void element after it: a file as short as its
// header could not carry 2.5 s.
std::string Webm() {
  // No timestamp scale is written, so Matroska's default of one millisecond a unit applies to the
  // 2500.
  const std::string info = std::string("\x15\x49\xA9\x66\x87\x44\x89\x84", 8) +
                           testing::Be32(std::bit_cast<std::uint32_t>(2500.0f)) + "\xEC\x80";
  return std::string("\x1A\x45\xDF\xA3\x84\x42\x82\x81w\x18\x53\x80\x67", 13) +
         static_cast<char>(0x80 | info.size()) + info + "\xEC\xA0" + std::string(32, '\0');
}

struct Reader_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Track_length_reader, Tells_the_format_by_the_content) {
  const std::vector<Reader_case> cases = {
      {"WAV", testing::Silent_wav(8000, 12000), 1500},
      {"WAV behind an ID3v2 tag", Id3v2(300) + testing::Silent_wav(8000, 12000), 1500},
      {"MPEG audio", Mp3_frames(), 40 * 1152 * 1000 / 44100},
      {"ADTS AAC", Adts_frames(), 40 * 1024 * 1000 / 44100},
      {"ADTS AAC behind an ID3v2 tag", Id3v2(300) + Adts_frames(), 40 * 1024 * 1000 / 44100},
      {"AIFF", Aiff(), 1500},
      {"AIFF behind an ID3v2 tag", Id3v2(300) + Aiff(), 1500},
      {"AVI", Avi(), 2000},
      {"Matroska", Webm(), 2500},
      {"nothing", "", std::nullopt},
      {"text", std::string(3000, 't'), std::nullopt},
  };
  for (const auto& c : cases) {
    Memory_byte_source source(c.bytes);
    EXPECT_EQ(Track_length_ms(source), c.expected) << c.what;
  }
}

TEST(Track_length_reader, Gives_no_time_under_a_millisecond) {
  // A header and a few bytes of sound: "0:00" would say that the file plays.
  const std::vector<Reader_case> cases = {
      {"AIFF, 7 frames at 8 kHz", Aiff(7), std::nullopt},
      {"AIFF, 8 frames at 8 kHz", Aiff(8), 1},
      {"WAV, 4 frames at 8 kHz", testing::Silent_wav(8000, 4), std::nullopt},
  };
  for (const auto& c : cases) {
    Memory_byte_source source(c.bytes);
    EXPECT_EQ(Track_length_ms(source), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sorvane
