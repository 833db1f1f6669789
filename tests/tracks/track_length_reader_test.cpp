#include "tracks/track_length_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

std::string Id3v2(unsigned size) {
  return std::string("ID3\x04\x00\x00\x00\x00", 8) + static_cast<char>(size >> 7) +
         static_cast<char>(size & 0x7F) + std::string(size, '\0');
}

// 40 MPEG-1 layer III frames, 44.1 kHz, 128 kbit/s.
std::string Mp3_frames() {
  std::string out;
  for (int i = 0; i < 40; ++i) out += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  return out;
}

// 40 ADTS frames of AAC at 44.1 kHz, 200 bytes each.
std::string Adts_frames() {
  std::string out;
  for (int i = 0; i < 40; ++i) {
    out += std::string("\xFF\xF1\x50\x80\x19\x1F\xFC", 7) + std::string(193, '\x5A');
  }
  return out;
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
      {"nothing", "", std::nullopt},
      {"text", std::string(3000, 't'), std::nullopt},
  };
  for (const auto& c : cases) {
    Memory_byte_source source(c.bytes);
    EXPECT_EQ(Track_length_ms(source), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sorvane
