/*
 * Builds Matroska files from nested elements and checks the length in milliseconds that
 * Matroska_length_ms gives for them. Element and Open_element write the containers, and the
 * helpers above them fill in the segment's info, tracks and clusters of blocks. Most cases set the
 * duration in the info against the end of the last block, which depends on the cluster's
 * timestamp, the block's relative time and a duration for the block. The later tests cut a file at
 * computed offsets and feed the reader huge or deeply nested input to bound its work.
 */
#include "tracks/matroska_length.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Be16;
using testing::Be32;
using testing::Be64;

// The bytes of an element ID, as long as its first byte says.
std::string Id(std::uint32_t id) {
  // Drops the leading zero bytes: 0xA3 gives one byte, 0x4489 two and 0x1F43B675 four. An ID of 0
  // would leave nothing to find, and substr would throw.
  std::string bytes = Be32(id);
  return bytes.substr(bytes.find_first_not_of('\0'));
}

// An element with an 8-byte size, as writers that come back to their sizes leave them.
std::string Element(std::uint32_t id, const std::string& body) {
  // The leading 0x01 says that the size takes 8 bytes, of which the other seven hold the value, so
  // the top byte of Be64 is dropped. A four-byte ID thus makes a header of 12 bytes.
  return Id(id) + "\x01" + Be64(body.size()).substr(1) + body;
}

// An element of unknown size, as a live writer leaves it.
std::string Open_element(std::uint32_t id, const std::string& body) {
  // A size whose value bits are all ones means unknown, so only the elements that follow can show
  // where the body ends.
  return Id(id) + std::string("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) + body;
}

// The value takes 8 bytes whatever its size, so an element's length never depends on it. The cut
// offsets further down rely on that.
std::string Unsigned(std::uint32_t id, std::uint64_t value) {
  return Element(id, Be64(value));
}

const std::string kHeader = Element(0x1A45DFA3, Element(0x4282, "webm"));

// The duration counts ticks of `scale` nanoseconds: 30,000 ticks of 100,000 ns are 3,000 ms.
// Without a duration its element is left out, not written as 0.
std::string Info(std::optional<double> duration, std::uint64_t scale = 1000000) {
  std::string body = Unsigned(0x2AD7B1, scale);
  if (duration) body += Element(0x4489, Be64(std::bit_cast<std::uint64_t>(*duration)));
  return Element(0x1549A966, body);
}

constexpr std::uint64_t kVideo = 1;
constexpr std::uint64_t kAudio = 2;

// Track 1 of the type given, and track 2, a subtitle track.
std::string Tracks(std::uint64_t type, std::uint64_t default_duration_ns = 0,
                   std::uint64_t codec_delay_ns = 0) {
  std::string entry = Unsigned(0xD7, 1) + Unsigned(0x83, type);
  // A 0 leaves the element out, so the reader meets a track that does not state the value.
  if (default_duration_ns != 0) entry += Unsigned(0x23E383, default_duration_ns);
  if (codec_delay_ns != 0) entry += Unsigned(0x56AA, codec_delay_ns);
  return Element(0x1654AE6B,
                 Element(0xAE, entry) + Element(0xAE, Unsigned(0xD7, 2) + Unsigned(0x83, 0x11)));
}

// The time is signed and relative to the cluster's timestamp. The track number shares its byte
// with the 0x80 length marker, so it must stay below 127. With the default data a block takes 15
// bytes.
std::string Simple_block(unsigned track, std::int16_t relative, const std::string& data = "ab") {
  return Element(0xA3, std::string(1, static_cast<char>(0x80 | track)) +
                           Be16(static_cast<std::uint16_t>(relative)) + "\x80" + data);
}

// Blocks of track 1 every `step` ms from `first` to `last` in a cluster at `timestamp`.
std::string Cluster(std::uint64_t timestamp, int first, int last, int step,
                    const std::string& extra = {}) {
  // `extra` comes after the regular blocks, so a block passed there is the cluster's last one.
  std::string body = Unsigned(0xE7, timestamp);
  for (int t = first; t <= last; t += step) body += Simple_block(1, static_cast<std::int16_t>(t));
  return Element(0x1F43B675, body + extra);
}

std::string Segment(const std::string& body) {
  return kHeader + Element(0x18538067, body);
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Matroska_length_ms(source);
}

struct Matroska_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

TEST(Matroska_length, Takes_the_duration_or_the_end_of_the_last_block) {
  // A hundred blocks 20 ms apart, the last at 1,980 ms, so the blocks end at 2,000 ms.
  const std::string clusters = Cluster(0, 0, 980, 20) + Cluster(1000, 0, 980, 20);
  const std::string cues = Element(0x1C53BB6B, std::string(300, '\0'));
  const std::string float_duration =
      Element(0x1549A966, Unsigned(0x2AD7B1, 1000000) +
                              Element(0x4489, Be32(std::bit_cast<std::uint32_t>(2500.5f))));
  // In a cluster at 1,000 this block starts at 1,980 ms, and its own 70 ms carry it to 2,050.
  const std::string group = Element(
      0xA0, Element(0xA1, std::string("\x81", 1) + Be16(980) + std::string(1, '\0') + "ab") +
                Unsigned(0x9B, 70));
  // The padding is in nanoseconds. The block would end at 2,000 ms; less 14.5 ms of padding and
  // the track's 6.5 ms of codec delay, 1,979 are played.
  const std::string padded = Element(
      0xA0, Element(0xA1, std::string("\x81", 1) + Be16(980) + std::string(1, '\0') + "ab") +
                Element(0x75A2, Be32(14500000)));
  // The byte 0x03 is the number of laced frames less one. Four frames of 10 ms from 1,960 ms end
  // at 2,000. "abcd" is a literal of its own because its letters would otherwise be read as part
  // of the hex escape.
  const std::string laced = Element(0xA3, std::string("\x81", 1) + Be16(960) + "\x02\x03" + "abcd");
  // Films keep a plausible duration even when their blocks end earlier, while sound alone takes
  // the earlier of the two. In the live case the last block starts at 40 + 20 ms and gets the 20
  // ms gap before it, which gives 80.
  const std::vector<Matroska_case> cases = {
      {"a film: the duration", Segment(Info(3343.0) + Tracks(kVideo) + clusters + cues), 3343},
      {"the duration as a 32-bit float", Segment(float_duration + Tracks(kVideo) + clusters), 2500},
      {"another timestamp scale", Segment(Info(30000.0, 100000) + Tracks(kVideo) + clusters), 3000},
      {"sound alone: the last block's end, when it comes before the duration",
       Segment(Info(2010.0) + Tracks(kAudio) + clusters), 2000},
      {"sound alone: the duration, when it comes first",
       Segment(Info(1990.0) + Tracks(kAudio) + clusters), 1990},
      {"sound alone: the decoder's priming and the encoder's padding are not played",
       Segment(Info(2007.0) + Tracks(kAudio, 0, 6500000) + Cluster(0, 0, 980, 20) +
               Cluster(1000, 0, 960, 20, padded)),
       1979},
      {"no duration: the last block plus the gap before it", Segment(Info({}) + clusters), 2000},
      {"no duration, the cues and tags after the clusters",
       Segment(Info({}) + clusters + cues + Element(0x1254C367, std::string(5000, 'T'))), 2000},
      {"no duration: the track's default frame duration",
       Segment(Info({}) + Tracks(kVideo, 40000000) + Cluster(0, 0, 960, 40) +
               Cluster(1000, 0, 960, 40)),
       2000},
      {"no duration: a block group's own duration",
       Segment(Info({}) + Cluster(0, 0, 980, 20) + Cluster(1000, 0, 960, 20, group)), 2050},
      {"no duration: four laced frames of the default duration",
       Segment(Info({}) + Tracks(kAudio, 10000000) + Cluster(0, 0, 980, 20) +
               Cluster(1000, 0, 940, 20, laced)),
       2000},
      {"written live: segment and clusters of unknown size",
       kHeader + Open_element(0x18538067,
                              Info({}) +
                                  Open_element(0x1F43B675, Unsigned(0xE7, 0) + Simple_block(1, 0) +
                                                               Simple_block(1, 20)) +
                                  Open_element(0x1F43B675, Unsigned(0xE7, 40) + Simple_block(1, 0) +
                                                               Simple_block(1, 20))),
       80},
      {"a cluster's ID inside the last block's data",
       Segment(Info({}) + Cluster(0, 0, 980, 20) +
               Cluster(1000, 0, 960, 20,
                       Simple_block(1, 980, std::string("\x1F\x43\xB6\x75\x81\x00", 6)))),
       2000},
      {"a film's duration that its bytes cannot carry: the last block",
       Segment(Info(3.6e6) + Tracks(kVideo) + clusters), 2000},
      {"a duration of infinity: the last block", Segment(Info(1.0 / 0.0) + clusters), 2000},
      {"a negative duration, no cluster", Segment(Info(-5.0)), std::nullopt},
      {"a duration of a billion years, no cluster", Segment(Info(3.2e19) + Tracks(kVideo)),
       std::nullopt},
      {"no duration, no cluster", Segment(Info({}) + Tracks(kAudio)), std::nullopt},
      {"no segment", kHeader + Element(0xEC, std::string(100, '\0')), std::nullopt},
      {"a cluster without a timestamp", Segment(Info({}) + Element(0x1F43B675, Simple_block(1, 0))),
       std::nullopt},
      {"not EBML", "RIFF" + std::string(100, '\0'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Matroska_length, Times_a_file_cut_short_by_the_blocks_it_still_holds) {
  std::string clusters;
  // Each cluster covers one second with 50 blocks, so the blocks end where the stated duration
  // does.
  for (int second = 0; second < 10; ++second) clusters += Cluster(second * 1000, 0, 980, 20);
  const std::string whole = Segment(Info(10000.0) + Tracks(kVideo) + clusters);
  ASSERT_EQ(Length(whole), 10000);
  // The cluster at 4,000 ms is the fifth; the name counts from zero. Its whole bytes are searched
  // for, so the offset is that of its ID.
  const std::size_t fourth = whole.find(Cluster(4000, 0, 980, 20));
  ASSERT_NE(fourth, std::string::npos);
  // Cut in the middle of the block at 4,500 ms, after the one at 4,480.
  const std::size_t block_bytes = Simple_block(1, 0).size();
  // Skips the 12-byte cluster header, the timestamp element and 26 blocks, then steps back 3 bytes
  // into the last one. The 25 whole blocks run from 4,000 to 4,480 ms, and the 20 ms gap gives
  // 4,500, not the stated 10,000.
  const std::size_t cut = fourth + 12 + Unsigned(0xE7, 0).size() + 26 * block_bytes - 3;
  EXPECT_EQ(Length(whole.substr(0, cut)), 4500);
  // Cut right after the cluster's header: the cluster before it ends the file.
  EXPECT_EQ(Length(whole.substr(0, fourth + 14)), 4000);
}

TEST(Matroska_length, Reads_little_of_a_huge_file) {
  // A live segment, then zeros: no element to walk, and the search for the last cluster stops.
  testing::Zero_tail_source zeros(kHeader + Open_element(0x18538067, Info({})), testing::k4GiB);
  EXPECT_EQ(Matroska_length_ms(zeros), std::nullopt);
  EXPECT_LE(zeros.Bytes_read(), std::uint64_t{40} << 20);
  // Thousands of empty elements before the segment's info: the walk stops at its bound.
  std::string voids;
  // An element of two bytes: a one-byte ID and a one-byte size of 0. The info behind 100,000 of
  // them is not reached, so its 3,000 ms must not be reported.
  for (int i = 0; i < 100000; ++i) voids += "\xEC\x80";
  const std::string nested = Segment(voids + Info(3000.0));
  EXPECT_EQ(Length(nested), std::nullopt);
  // Clusters nested 2,000 deep: no walk goes down them; the innermost is read as the last.
  std::string deep = Unsigned(0xE7, 0) + Simple_block(1, 0) + Simple_block(1, 20);
  // Each turn wraps the previous cluster in another one, so only the innermost has a timestamp and
  // blocks. Its second block starts at 20 ms and the gap adds 20, hence 40.
  for (int i = 0; i < 2000; ++i) deep = Element(0x1F43B675, deep);
  EXPECT_EQ(Length(Segment(Info({}) + deep)), 40);
}

}  // namespace
}  // namespace sorvane
