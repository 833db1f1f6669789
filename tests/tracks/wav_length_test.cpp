#include "tracks/wav_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

std::string Le16(unsigned v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string Le32(std::uint32_t v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

struct Fmt {
  unsigned tag;
  unsigned channels;
  std::uint32_t rate;
  std::uint32_t byte_rate;
  unsigned align;
  unsigned bits;
  std::string extension;  // after cbSize
};

std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + Le32(static_cast<std::uint32_t>(body.size())) + body;
  if (body.size() % 2) out += '\0';
  return out;
}

std::string Fmt_chunk(const Fmt& f) {
  std::string body = Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(f.byte_rate) +
                     Le16(f.align) + Le16(f.bits);
  if (!f.extension.empty()) body += Le16(static_cast<unsigned>(f.extension.size())) + f.extension;
  return Chunk("fmt ", body);
}

std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string Wav(const Fmt& f, std::size_t data_bytes, const std::string& before_data = {}) {
  return Riff(Fmt_chunk(f) + before_data + Chunk("data", std::string(data_bytes, '\0')));
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Wav_length_ms(source);
}

struct Wav_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

const Fmt kPcm16Stereo{1, 2, 44100, 176400, 4, 16, {}};
const Fmt kMono8{1, 1, 8000, 8000, 1, 8, {}};
// IMA ADPCM, mono, 256-byte blocks of 505 samples.
const Fmt kIma{0x11, 1, 8000, 4055, 256, 4, Le16(505)};
// MS ADPCM, mono, 256-byte blocks of 500 samples (its coefficient table left out).
const Fmt kMsAdpcm{0x02, 1, 8000, 4096, 256, 4, Le16(500)};
const Fmt kGsm{0x31, 1, 8000, 1625, 65, 0, Le16(320)};
const Fmt kMp3InWav{0x55, 1, 16000, 2000, 1, 0, {}};
// WAVE_FORMAT_EXTENSIBLE, 24-bit, 6 channels, PCM sub-format.
const Fmt kExtensible{
    0xFFFE,
    6,
    48000,
    864000,
    18,
    24,
    Le16(24) + Le32(0x3F) + Le16(1) +
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14)};

TEST(Wav_length, Counts_the_frames_of_every_encoding) {
  std::string declared_too_long = Wav(kMono8, 8000);
  declared_too_long.replace(declared_too_long.size() - 8000 - 4, 4, Le32(0xFFFFFFFFu));
  const std::vector<Wav_case> cases = {
      {"16-bit stereo", Wav(kPcm16Stereo, 176400), 1000},
      {"whole second less one frame", testing::Silent_wav(8000, 7999), 999},
      {"a data size past the end of the file", declared_too_long, 1000},
      {"a chunk of odd size before the data", Wav(kMono8, 16000, Chunk("LIST", "abc")), 2000},
      {"extensible 24-bit, 6 channels", Wav(kExtensible, 18 * 48000 / 2), 500},
      {"IMA ADPCM with a short last block", Wav(kIma, 3 * 256 + 100),
       (3 * 505 + (100 - 4) * 2 + 1) * 1000 / 8000},
      {"MS ADPCM", Wav(kMsAdpcm, 2 * 256), 1000 * 1000 / 8000},
      {"GSM 6.10", Wav(kGsm, 25 * 65), 1000},
      {"another codec with a fact chunk", Wav(kMp3InWav, 4000, Chunk("fact", Le32(16000))), 1000},
      {"another codec by its byte rate", Wav(kMp3InWav, 4000), 2000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Wav_length, Fails_for_files_without_frames) {
  const std::vector<Wav_case> cases = {
      {"no data chunk", Riff(Fmt_chunk(kMono8)), std::nullopt},
      {"no format chunk", Riff(Chunk("data", std::string(100, '\0'))), std::nullopt},
      {"an empty data chunk", Wav(kMono8, 0), std::nullopt},
      {"a sample rate of 0", Wav(Fmt{1, 1, 0, 0, 1, 8, {}}, 100), std::nullopt},
      {"neither a block align nor a byte rate", Wav(Fmt{1, 1, 8000, 0, 0, 8, {}}, 100),
       std::nullopt},
      {"a RIFF file that is not WAVE", "RIFF" + Le32(4) + "AVI ", std::nullopt},
      {"a header cut short", testing::Silent_wav(8000, 100).substr(0, 30), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sorvane
