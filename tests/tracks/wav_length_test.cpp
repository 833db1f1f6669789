/*
 * Checks how the length of a WAV file is worked out from its format, fact, data and ds64 chunks,
 * and when none is given. The helpers nest: a format description becomes a chunk, chunks are
 * joined behind a RIFF or RF64 header, and Length runs the reader over the resulting bytes. Since
 * every size and field is passed in, the tables can also hold headers that contradict their data.
 * The last test replaces the string with a source that counts the bytes read.
 */
#include "tracks/wav_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Le16;
using testing::Le32;
using testing::Le64;

// The fields are written as they stand, with no check that they agree, so a case can describe an
// impossible format.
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
  // RIFF chunks start at even offsets, so an odd body is followed by a zero that the size field
  // does not count: "abc" has size 3 but takes 4 bytes.
  if (body.size() % 2) out += '\0';
  return out;
}

std::string Fmt_chunk(const Fmt& f) {
  std::string body = Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(f.byte_rate) +
                     Le16(f.align) + Le16(f.bits);
  // Without an extension cbSize is left out too and the body is 16 bytes; with one it is 18 plus
  // the extension.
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
// A block of 65 bytes holds 320 samples: 8000 / 320 = 25 blocks a second, or 1625 bytes.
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
  // The data chunk's size is the 4 bytes just before its 8000 bytes of sound. That count is even,
  // so no padding byte shifts the position.
  declared_too_long.replace(declared_too_long.size() - 8000 - 4, 4, Le32(0xFFFFFFFFu));
  // The short IMA block has 96 bytes after its header at two samples each, plus one sample in the
  // header: 193. With three full blocks that makes 1708 samples, or 213 ms rounded down. For the
  // other codec a fact count of 16000 at 16000 Hz gives 1 s and wins over the byte rate, 4000 /
  // 2000 = 2 s, unless the data could not hold so many samples.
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
      {"a fact count that the data cannot hold: the byte rate",
       Wav(kMp3InWav, 4000, Chunk("fact", Le32(0x7F003E80))), 2000},
      {"a byte rate at which the data would last days", Wav(Fmt{0x55, 1, 16000, 1, 1, 0, {}}, 4000),
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Wav_length, Fails_for_files_without_frames) {
  // Each case must give an empty result and not a length of 0, including the data chunk that is
  // present but has nothing in it.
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

// An RF64 (or BW64) file: a ds64 chunk holding the 64-bit sizes, then the chunks, whose 32-bit
// sizes may say 0xFFFFFFFF and leave the size to ds64.
std::string Rf64(const char* id, std::uint64_t data_size, std::uint64_t samples,
                 const std::string& chunks, const std::string& table = {}) {
  // A table entry is a 4-byte chunk id and a 64-bit size, hence the count of size / 12. The first
  // field, the RIFF size, stays 0, so these cases also show that the length does not depend on it.
  const std::string ds64 = Le64(0) + Le64(data_size) + Le64(samples) +
                           Le32(static_cast<std::uint32_t>(table.size() / 12)) + table;
  return std::string(id) + Le32(0xFFFFFFFFu) + "WAVE" + Chunk("ds64", ds64) + chunks;
}

std::string Data_of_unknown_size(std::size_t bytes) {
  return "data" + Le32(0xFFFFFFFFu) + std::string(bytes, '\0');
}

TEST(Wav_length, Reads_the_sizes_of_rf64_and_bw64_from_ds64) {
  const std::string list_of_unknown_size = "LIST" + Le32(0xFFFFFFFFu) + std::string(6, 'x');
  // The first case declares 8000 samples but 16000 bytes, and 2000 ms shows that the data size
  // decides. A ds64 size is still limited by the file: 2^30 bytes are declared, 4000 are there, so
  // 500 ms. In the table case, the LIST chunk's 6 bytes must be known to find the data chunk
  // behind it.
  const std::vector<Wav_case> cases = {
      {"RF64", Rf64("RF64", 16000, 8000, Fmt_chunk(kMono8) + Data_of_unknown_size(16000)), 2000},
      {"BW64", Rf64("BW64", 88200, 22050, Fmt_chunk(kPcm16Stereo) + Data_of_unknown_size(88200)),
       500},
      {"RF64 whose data chunk has a 32-bit size of its own",
       Rf64("RF64", 0, 0, Fmt_chunk(kMono8) + Chunk("data", std::string(8000, '\0'))), 1000},
      {"RF64 data longer than the file holds",
       Rf64("RF64", 1u << 30, 0, Fmt_chunk(kMono8) + Data_of_unknown_size(4000)), 500},
      {"a chunk sized by the ds64 table",
       Rf64("RF64", 8000, 8000,
            Fmt_chunk(kMono8) + list_of_unknown_size + Data_of_unknown_size(8000),
            "LIST" + Le64(6)),
       1000},
      {"RF64 without a ds64 chunk",
       "RF64" + Le32(0xFFFFFFFFu) + "WAVE" + Fmt_chunk(kMono8) + Data_of_unknown_size(8000),
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Wav_length, Takes_a_data_size_of_0_to_the_end_of_the_file) {
  // What a writer leaves when it cannot seek back to the sizes, as ffmpeg writing to a pipe.
  const std::string header = "RIFF" + Le32(0) + "WAVE" + Fmt_chunk(kPcm16Stereo) + "data" + Le32(0);
  // These 264600 bytes at 176400 a second last 1.5 s. The same header with nothing behind it has
  // no frames, so it gives no length.
  EXPECT_EQ(Length(header + std::string(176400 * 3 / 2, '\0')), 1500);
  EXPECT_EQ(Length(header), std::nullopt);
}

TEST(Wav_length, Declines_formats_no_player_takes) {
  // Cases on both sides of a limit pin it down: 64 channels pass and 65 do not, and the rates run
  // from 1000 to 768000 Hz inclusive. Two 16-bit channels make a 4-byte frame, so PCM blocks of 8
  // are declined; two 32-bit channels make 8, so float blocks of 4 are too.
  const std::vector<Wav_case> cases = {
      {"no channel", Wav(Fmt{1, 0, 8000, 8000, 1, 8, {}}, 8000), std::nullopt},
      {"65 channels", Wav(Fmt{1, 65, 8000, 520000, 65, 8, {}}, 65 * 8000), std::nullopt},
      {"64 channels", Wav(Fmt{1, 64, 8000, 512000, 64, 8, {}}, 64 * 8000), 1000},
      {"32,514 channels at 34 Hz", Wav(Fmt{1, 32514, 34, 0, 65028, 16, {}}, 3 * 65028),
       std::nullopt},
      {"999 Hz", Wav(Fmt{1, 1, 999, 999, 1, 8, {}}, 999), std::nullopt},
      {"1,000 Hz", Wav(Fmt{1, 1, 1000, 1000, 1, 8, {}}, 1000), 1000},
      {"768 kHz", Wav(Fmt{1, 1, 768000, 768000, 1, 8, {}}, 768000), 1000},
      {"768,001 Hz", Wav(Fmt{1, 1, 768001, 768001, 1, 8, {}}, 768001), std::nullopt},
      {"PCM blocks larger than a frame", Wav(Fmt{1, 2, 8000, 64000, 8, 16, {}}, 64000),
       std::nullopt},
      {"float blocks smaller than a frame", Wav(Fmt{3, 2, 8000, 32000, 4, 32, {}}, 32000),
       std::nullopt},
      {"PCM of 0 bits", Wav(Fmt{1, 1, 8000, 8000, 1, 0, {}}, 8000), std::nullopt},
      {"IMA ADPCM of 0 bits", Wav(Fmt{0x11, 1, 8000, 4055, 256, 0, Le16(505)}, 256), std::nullopt},
      {"GSM, whose bits are always 0", Wav(kGsm, 25 * 65), 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Wav_length, Reads_little_of_a_huge_file_of_empty_chunks) {
  // A header of unknown size and a format chunk, then 4 GiB of zeros: chunk after empty chunk
  // with no data, as a recorder that pre-allocated its file and crashed leaves it.
  testing::Zero_tail_source source("RIFF" + Le32(0xFFFFFFFFu) + "WAVE" + Fmt_chunk(kMono8),
                                   testing::k4GiB);
  EXPECT_EQ(Wav_length_ms(source), std::nullopt);
  // A chunk header of zeros moves the reader on by only 8 bytes, so walking the whole 4 GiB would
  // take 2^29 headers. It has to give up within 1 MiB of reading.
  EXPECT_LE(source.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
