#include "tracks/mp4_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Be16;
using testing::Be32;
using testing::Be64;

std::string Box(const char* type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}

std::string Large_box(const char* type, const std::string& body) {
  return Be32(1) + type + Be64(body.size() + 16) + body;
}

std::string Full_box(const char* type, int version, const std::string& body) {
  return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') + body);
}

// mvhd and mdhd: times, a timescale and a duration, version 0 or 1.
std::string Timing(const char* type, std::uint32_t timescale, std::uint64_t duration,
                   int version = 0) {
  const std::string rest = type[1] == 'v' ? std::string(80, '\0') : std::string(4, '\0');
  if (version == 1) {
    return Full_box(type, 1, Be64(0) + Be64(0) + Be32(timescale) + Be64(duration) + rest);
  }
  return Full_box(
      type, 0,
      Be32(0) + Be32(0) + Be32(timescale) + Be32(static_cast<std::uint32_t>(duration)) + rest);
}

struct Edit {
  std::uint32_t duration;
  std::int32_t media_time;
};

std::string Track(const char* handler, std::uint32_t timescale, std::uint64_t duration,
                  const std::vector<Edit>& edits = {}, int version = 0,
                  const std::string& sample_table = {}) {
  std::string trak = Full_box("tkhd", 0, std::string(80, '\0'));
  if (!edits.empty()) {
    std::string entries;
    for (const Edit& edit : edits) {
      entries += Be32(edit.duration) + Be32(static_cast<std::uint32_t>(edit.media_time)) + Be16(1) +
                 Be16(0);
    }
    trak +=
        Box("edts", Full_box("elst", 0, Be32(static_cast<std::uint32_t>(edits.size())) + entries));
  }
  const std::string hdlr = Full_box("hdlr", 0, Be32(0) + handler + std::string(13, '\0'));
  trak += Box("mdia", Timing("mdhd", timescale, duration, version) + hdlr +
                          Box("minf", Box("stbl", sample_table)));
  return Box("trak", trak);
}

std::string Movie(const std::string& tracks, std::uint32_t timescale = 1000,
                  std::uint64_t duration = 0) {
  return Box("moov", Timing("mvhd", timescale, duration) + tracks);
}

const std::string kFtyp = Box("ftyp", "M4A " + Be32(0) + "M4A mp42isom");

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Mp4_length_ms(source);
}

struct Mp4_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Mp4_length, Takes_the_audio_tracks_duration_with_its_edits) {
  // 3 s of AAC at 44.1 kHz: 130 frames of 1,024 samples, of which the encoder's first 1,024
  // prime the decoder and the last 1,024 - 656 pad the end.
  constexpr std::uint64_t kMedia = 130 * 1024;
  constexpr std::uint64_t kPlayed = kMedia - 1024 - 368;
  const std::string mdat = Box("mdat", std::string(2000, '\x21'));
  // The sample table's runs of durations: 130 samples of 1,024.
  const std::string stts = Full_box("stts", 0, Be32(1) + Be32(130) + Be32(1024));
  // One changed byte makes the media last half a day.
  constexpr std::uint64_t kDamaged = kMedia + (std::uint64_t{0x7F} << 24);
  const std::vector<Mp4_case> cases = {
      {"no edit list: the whole media", kFtyp + Movie(Track("soun", 44100, kMedia)) + mdat,
       kMedia * 1000 / 44100},
      {"an edit that skips the priming and ends before the padding",
       kFtyp + Movie(Track("soun", 44100, kMedia, {{2970, 1024}})) + mdat, 2970},
      {"an edit longer than the media plays to the media's end",
       kFtyp + Movie(Track("soun", 44100, kMedia, {{9000, 1024}})) + mdat,
       (kMedia - 1024) * 1000 / 44100},
      {"an empty edit first plays nothing of the track",
       kFtyp + Movie(Track("soun", 44100, kMedia, {{500, -1}, {2970, 1024}})) + mdat, 2970},
      {"the movie after the media, in a 64-bit box",
       kFtyp + Large_box("mdat", std::string(70000, '\0')) +
           Movie(Track("soun", 48000, 96000, {}, 1)),
       2000},
      {"a video track before the audio one",
       kFtyp + Movie(Track("vide", 90000, 900000) + Track("soun", 44100, kPlayed)) + mdat,
       kPlayed * 1000 / 44100},
      {"a track that does not know its length: the movie's",
       kFtyp + Movie(Track("soun", 44100, 0), 600, 1500) + mdat, 2500},
      {"a media duration that the bytes cannot hold: the sample table's",
       kFtyp + Movie(Track("soun", 44100, kDamaged, {}, 0, stts)) + mdat, kMedia * 1000 / 44100},
      {"a media duration that the bytes cannot hold, and no sample table",
       kFtyp + Movie(Track("soun", 44100, kDamaged)) + mdat, std::nullopt},
      {"no audio or video track", kFtyp + Movie(Track("text", 1000, 9000)) + mdat, std::nullopt},
      {"no movie", kFtyp + mdat, std::nullopt},
      {"a movie box cut short", kFtyp + Movie(Track("soun", 44100, kMedia)).substr(0, 60),
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Mp4_length, Times_a_film_by_its_movie_header) {
  const std::string mdat = Box("mdat", std::string(2000, '\x21'));
  const std::vector<Mp4_case> cases = {
      {"video and a shorter audio track: the movie's duration",
       kFtyp + Movie(Track("vide", 12800, 384000) + Track("soun", 44100, 882000), 1000, 30000) +
           mdat,
       30000},
      {"audio first, then a longer video track",
       kFtyp + Movie(Track("soun", 44100, 441000) + Track("vide", 90000, 1800000), 600, 12006) +
           mdat,
       20010},
      {"video only", kFtyp + Movie(Track("vide", 30000, 300300), 1000, 10010) + mdat, 10010},
      {"video only, no duration in the movie header: the video track's",
       kFtyp + Movie(Track("vide", 90000, 900000)) + mdat, 10000},
      {"video and audio, no duration in the movie header: the audio track's",
       kFtyp + Movie(Track("vide", 90000, 900000) + Track("soun", 48000, 96000)) + mdat, 2000},
      {"a movie duration that the bytes cannot hold: the audio track's",
       kFtyp + Movie(Track("vide", 90000, 900000) + Track("soun", 48000, 96000), 1000, 3000000000) +
           mdat,
       2000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Mp4_length, Reads_little_of_a_huge_file) {
  // A file-type box, then 4 GiB of zeros: a box of size 0 runs to the end of the file.
  testing::Zero_tail_source zeros(kFtyp, testing::k4GiB);
  EXPECT_EQ(Mp4_length_ms(zeros), std::nullopt);
  EXPECT_LE(zeros.Bytes_read(), 1u << 20);
  // Boxes of eight bytes, one after another, as far as the file goes.
  std::string tiny = kFtyp;
  for (int i = 0; i < 200000; ++i) tiny += Box("free", "");
  testing::Zero_tail_source boxes(tiny, tiny.size());
  EXPECT_EQ(Mp4_length_ms(boxes), std::nullopt);
  EXPECT_LE(boxes.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
