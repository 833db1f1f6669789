#include "tracks/avi_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Le32;

std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + Le32(static_cast<std::uint32_t>(body.size())) + body;
  if (body.size() % 2) out += '\0';
  return out;
}

std::string List(const char* type, const std::string& chunks) {
  return "LIST" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + type + chunks;
}

std::string Riff(const char* type, const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + type + chunks;
}

std::string Main_header(std::uint32_t micro_seconds_per_frame, std::uint32_t frames) {
  return Chunk("avih", Le32(micro_seconds_per_frame) + Le32(0) + Le32(0) + Le32(0x10) +
                           Le32(frames) + std::string(36, '\0'));
}

struct Stream {
  const char* type;
  std::uint32_t scale;
  std::uint32_t rate;
  std::uint32_t length;
  std::uint32_t sample_size;
};

std::string Stream_list(const Stream& s) {
  const std::string strh = std::string(s.type) + std::string(4, '\0') + Le32(0) + Le32(0) +
                           Le32(0) + Le32(s.scale) + Le32(s.rate) + Le32(0) + Le32(s.length) +
                           Le32(0) + Le32(0xFFFFFFFF) + Le32(s.sample_size) + std::string(8, '\0');
  return List("strl", Chunk("strh", strh) + Chunk("strf", std::string(40, '\0')));
}

const Stream kVideo25{"vids", 1, 25, 75, 0};           // 3 s at 25 frames a second
const Stream kVideoNtsc{"vids", 1001, 30000, 300, 0};  // 10.01 s
const Stream kMp3{"auds", 1152, 44100, 150, 0};        // 150 frames of 1,152 samples: 3.918 s
const Stream kPcm{"auds", 1, 44100, 88200, 4};         // 2 s of 16-bit stereo

// A movie list holding `count` chunks of `bytes` bytes for each of `streams` streams.
std::string Movie(int count, std::size_t bytes, int streams = 1) {
  std::string chunks;
  for (int i = 0; i < count; ++i) {
    for (int s = 0; s < streams; ++s) {
      chunks += Chunk(s == 0 ? "00dc" : "01wb", std::string(bytes, '\x11'));
    }
  }
  return List("movi", chunks);
}

std::string Avi(const std::string& headers, const std::string& movie,
                const std::string& after = {}) {
  return Riff("AVI ",
              List("hdrl", headers) + Chunk("JUNK", std::string(100, '\0')) + movie + after);
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Avi_length_ms(source);
}

struct Avi_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Avi_length, Takes_the_longest_stream) {
  const std::string idx1 = Chunk("idx1", std::string(16 * 75, '\0'));
  const std::string film = Avi(Main_header(40000, 75) + Stream_list(kVideo25), Movie(75, 40), idx1);
  const std::vector<Avi_case> cases = {
      {"video", film, 3000},
      {"video without its index",
       Avi(Main_header(40000, 75) + Stream_list(kVideo25), Movie(75, 40)), 3000},
      {"the stream's frame time, not the main header's rounded one",
       Avi(Main_header(33367, 300) + Stream_list(kVideoNtsc), Movie(300, 8)), 10010},
      {"video and a longer MP3 stream",
       Avi(Main_header(40000, 75) + Stream_list(kVideo25) + Stream_list(kMp3), Movie(150, 8, 2)),
       3918},
      {"audio only, PCM by its bytes", Avi(Main_header(0, 0) + Stream_list(kPcm), Movie(1, 352800)),
       2000},
      {"audio only, MP3 by its frames", Avi(Main_header(0, 0) + Stream_list(kMp3), Movie(150, 8)),
       3918},
      {"OpenDML: the extended header counts the frames past the first RIFF",
       Avi(Main_header(40000, 25) + Stream_list({"vids", 1, 25, 25, 0}) +
               List("odml", Chunk("dmlh", Le32(75) + std::string(244, '\0'))),
           Movie(25, 8)) +
           Riff("AVIX", Movie(50, 8)),
       3000},
      {"a frame count that the file cannot hold",
       Avi(Main_header(40000, 0x10000000) + Stream_list({"vids", 1, 25, 0x10000000, 0}),
           Movie(75, 8)),
       std::nullopt},
      {"an audio length that the file cannot hold",
       Avi(Main_header(0, 0) + Stream_list({"auds", 1, 44100, 0x7FFFFFFF, 4}), Movie(1, 800)),
       std::nullopt},
      {"an MP3 stream's scale of 0xFFFFFFFF, a time that the file cannot hold: the video's",
       Avi(Main_header(40000, 75) + Stream_list(kVideo25) +
               Stream_list({"auds", 0xFFFFFFFF, 44100, 150, 0}),
           Movie(150, 8, 2)),
       3000},
      {"a frame time of 136 years",
       Avi(Main_header(0, 0) + Stream_list({"vids", 0xFFFFFFFF, 1, 75, 0}), Movie(75, 8)),
       std::nullopt},
      {"no rate", Avi(Main_header(40000, 75) + Stream_list({"vids", 1, 0, 75, 0}), Movie(75, 8)),
       std::nullopt},
      {"no stream header", Avi(Main_header(40000, 75), Movie(75, 8)), std::nullopt},
      {"a text stream only",
       Avi(Main_header(0, 0) + Stream_list({"txts", 1, 25, 75, 0}), Movie(75, 8)), std::nullopt},
      {"headers cut short", film.substr(0, 150), std::nullopt},
      {"not AVI", Riff("WAVE", ""), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Avi_length, Counts_the_chunks_of_a_file_cut_short) {
  const std::string headers =
      Main_header(40000, 75) + Stream_list(kVideo25) + Stream_list({"auds", 1, 8000, 24000, 1});
  // Each second: 25 video frames of 100 bytes and 8,000 bytes of 8-bit audio in 25 pieces.
  std::string chunks;
  for (int i = 0; i < 75; ++i) {
    chunks += Chunk("00dc", std::string(100, '\x11')) + Chunk("01wb", std::string(320, '\x22'));
  }
  const std::string whole = Avi(headers, List("movi", chunks));
  ASSERT_EQ(Length(whole), 3000);
  const std::size_t movie_data = whole.find("movi") + 4;
  // Cut after 30 pairs, in the middle of the next video frame: 30 frames and their audio.
  EXPECT_EQ(Length(whole.substr(0, movie_data + 30 * 436 + 50)), 1200);
  // Cut in the middle of the audio piece of the 31st pair: 31 frames, 30 audio pieces.
  EXPECT_EQ(Length(whole.substr(0, movie_data + 30 * 436 + 108 + 100)), 1240);
  // Cut within the headers' movie list header: nothing counted.
  EXPECT_EQ(Length(whole.substr(0, movie_data + 4)), std::nullopt);
}

// A huge file as a reader sees it: `head`, then `unit` over and over up to `size`, counting the
// bytes read.
class Repeating_tail_source final : public Byte_source {
 public:
  Repeating_tail_source(std::string head, std::string unit, std::uint64_t size)
      : head_(std::move(head)), unit_(std::move(unit)), size_(size) {}

  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), size_ - std::min(size_, offset)));
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t at = offset + i;
      out[i] = static_cast<std::uint8_t>(
          at < head_.size() ? head_[at] : unit_[(at - head_.size()) % unit_.size()]);
    }
    bytes_read_ += count;
    return count;
  }

  std::uint64_t Bytes_read() const { return bytes_read_; }

 private:
  std::string head_;
  std::string unit_;
  std::uint64_t size_;
  std::uint64_t bytes_read_ = 0;
};

TEST(Avi_length, Reads_little_of_a_huge_file) {
  // The headers of a film whose movie data runs past the end of the file.
  const std::string head =
      Riff("AVI ", List("hdrl", Main_header(40000, 75) + Stream_list(kVideo25))) + "LIST" +
      Le32(0xFFFFFF00) + "movi";
  // A movie list of empty chunks, then one of chunks 1 MiB apart, as far as 4 GiB go: the count
  // stops within its bound of bytes read.
  testing::Zero_tail_source zeros(head, testing::k4GiB);
  (void)Avi_length_ms(zeros);
  EXPECT_LE(zeros.Bytes_read(), std::uint64_t{40} << 20);
  Repeating_tail_source spread(head, Chunk("00dc", std::string(1 << 20, '\0')), testing::k4GiB);
  (void)Avi_length_ms(spread);
  EXPECT_LE(spread.Bytes_read(), std::uint64_t{40} << 20);
}

}  // namespace
}  // namespace sorvane
