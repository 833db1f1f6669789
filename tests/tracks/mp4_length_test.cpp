/*
 * Checks the length in milliseconds that Mp4_length_ms finds for MP4 and QuickTime files built in
 * memory. Small builders nest from the inside out: Box frames a body with its size and type, Track
 * and Movie assemble the movie box, and Fragment adds movie fragments. Most tests are tables of
 * such byte strings with the length expected for each, or nullopt where no length can be told. The
 * last two tests use sources that count the bytes read, so that finding a length, or giving up,
 * stays cheap on huge files.
 */
#include "tracks/mp4_length.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace sorvane {
namespace {

using testing::Be16;
using testing::Be32;
using testing::Be64;

// The size field counts its own eight bytes of header, so an empty body gives a size of 8. Nesting
// works because a child is finished, size included, before its parent measures it.
std::string Box(const char* type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}

// A 32-bit size of 1 says that the real size follows the type as 64 bits, which makes the header
// 16 bytes long.
std::string Large_box(const char* type, const std::string& body) {
  return Be32(1) + type + Be64(body.size() + 16) + body;
}

// Writes the flags as zero. The tfhd and trun boxes need flags, so their builders use Box and put
// version and flags in the body as one 32-bit word.
std::string Full_box(const char* type, int version, const std::string& body) {
  return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') + body);
}

// mvhd and mdhd: times, a timescale and a duration, version 0 or 1.
std::string Timing(const char* type, std::uint32_t timescale, std::uint64_t duration,
                   int version = 0) {
  // The second letter tells mvhd from mdhd. After the duration, mvhd has 80 more bytes (rate,
  // volume, matrix, next track id and reserved space), while mdhd has 4.
  const std::string rest = type[1] == 'v' ? std::string(80, '\0') : std::string(4, '\0');
  if (version == 1) {
    // Version 1 widens the two times and the duration to 64 bits; the timescale stays at 32.
    return Full_box(type, 1, Be64(0) + Be64(0) + Be32(timescale) + Be64(duration) + rest);
  }
  // Version 0 keeps just the low 32 bits of the duration, so a test that needs a larger value,
  // such as all ones in 64 bits, must ask for version 1.
  return Full_box(
      type, 0,
      Be32(0) + Be32(0) + Be32(timescale) + Be32(static_cast<std::uint32_t>(duration)) + rest);
}

// One edit list entry. The duration counts in the movie's timescale but media_time in the track's
// own, and a media_time of -1 marks an empty edit, which delays the track.
struct Edit {
  std::uint32_t duration;
  std::int32_t media_time;
};

// The version applies to the media header alone. Fragments find their track by id, so a second
// track in a fragmented movie must be given an id of its own.
std::string Track(const char* handler, std::uint32_t timescale, std::uint64_t duration,
                  const std::vector<Edit>& edits = {}, int version = 0,
                  const std::string& sample_table = {}, std::uint32_t id = 1) {
  // The 68 zero bytes after the id include the track header's duration, which therefore stays 0
  // whatever duration is passed in.
  std::string trak = Full_box("tkhd", 0, Be32(0) + Be32(0) + Be32(id) + std::string(68, '\0'));
  if (!edits.empty()) {
    std::string entries;
    for (const Edit& edit : edits) {
      // The cast turns -1 into 0xFFFFFFFF, as the file stores it. The last two fields are a
      // playing rate of 1.0.
      entries += Be32(edit.duration) + Be32(static_cast<std::uint32_t>(edit.media_time)) + Be16(1) +
                 Be16(0);
    }
    trak +=
        Box("edts", Full_box("elst", 0, Be32(static_cast<std::uint32_t>(edits.size())) + entries));
  }
  // The 13 zero bytes are 12 reserved ones and the end of an empty handler name.
  const std::string hdlr = Full_box("hdlr", 0, Be32(0) + handler + std::string(13, '\0'));
  trak += Box("mdia", Timing("mdhd", timescale, duration, version) + hdlr +
                          Box("minf", Box("stbl", sample_table)));
  return Box("trak", trak);
}

// With the default timescale of 1000, edit durations read directly as milliseconds. The default
// duration of 0 leaves the length to be found elsewhere.
std::string Movie(const std::string& tracks, std::uint32_t timescale = 1000,
                  std::uint64_t duration = 0) {
  return Box("moov", Timing("mvhd", timescale, duration) + tracks);
}

const std::string kFtyp = Box("ftyp", "M4A " + Be32(0) + "M4A mp42isom");
const std::string kQuickTime = Box("ftyp", "qt  " + Be32(0) + "qt  ");

// The movie extends box of a fragmented file: the track's default sample duration, and the
// whole duration in the movie's timescale when the writer knew it.
std::string Mvex(std::uint32_t default_duration, std::optional<std::uint64_t> whole = {}) {
  // Version 1 of the header gives the whole duration 64 bits. Without a value the box is left out,
  // not written as 0.
  std::string children = whole ? Full_box("mehd", 1, Be64(*whole)) : std::string();
  // Defaults are written for ids 1 and 2 even when the movie has just one track, so the same box
  // serves sound files and films.
  for (std::uint32_t id : {1u, 2u}) {
    children += Full_box("trex", 0, Be32(id) + Be32(1) + Be32(default_duration) + Be64(0));
  }
  return Box("mvex", children);
}

// Describes one traf box. The sample count is kept apart from the list of durations so that a test
// can make the two disagree.
struct Run {
  std::uint32_t id = 1;
  std::optional<std::uint64_t> decode_time;  // tfdt
  std::uint32_t samples = 0;
  std::vector<std::uint32_t> durations;           // each sample's, or none: the defaults
  std::optional<std::uint32_t> default_duration;  // tfhd's
};

Run Samples(std::uint32_t id, std::optional<std::uint64_t> decode_time, std::uint32_t samples,
            std::vector<std::uint32_t> durations = {},
            std::optional<std::uint32_t> default_duration = {}) {
  return {id, decode_time, samples, std::move(durations), default_duration};
}

// A movie fragment of one track fragment (traf) for each run, and its media data.
std::string Fragment(const std::vector<Run>& runs) {
  std::string trafs;
  for (const Run& run : runs) {
    // Default base is moof; a default duration when given.
    std::string tfhd = Be32(run.default_duration ? 0x20008 : 0x20000) + Be32(run.id);
    if (run.default_duration) tfhd += Be32(*run.default_duration);
    std::string traf = Box("tfhd", tfhd);
    // Version 1 holds a 64-bit time, which the case with a decode time of 1 << 62 needs.
    if (run.decode_time) traf += Full_box("tfdt", 1, Be64(*run.decode_time));
    // Flag 0x1 announces the data offset, written here as 0 after the sample count, and 0x100 a
    // duration for each sample. The flags must match what follows, or a reader would take the
    // fields at the wrong places.
    std::string trun = Be32(run.durations.empty() ? 0x1 : 0x101) + Be32(run.samples) + Be32(0);
    for (const std::uint32_t duration : run.durations) trun += Be32(duration);
    trafs += Box("traf", traf + Box("trun", trun));
  }
  // The sequence number is 1 in each fragment, so the order in the file and the decode times are
  // what place a fragment.
  return Box("moof", Full_box("mfhd", 0, Be32(1)) + trafs) + Box("mdat", std::string(600, '\x21'));
}

// A fragmented audio file: an empty movie box, then fragments of 43 AAC frames of 1,024
// samples, at `decode_times` when given.
std::string Fragmented_audio(const std::string& mvex, int fragments, bool decode_times = true) {
  // The track's duration is 0 and its sample table empty, so the sound's length can come just from
  // the fragments.
  std::string out = kFtyp + Movie(Track("soun", 44100, 0) + mvex);
  for (int i = 0; i < fragments; ++i) {
    // Fragment i starts where the one before ends: 43 * 1024 = 44,032 samples each, so the third
    // starts at 88,064.
    out += Fragment({Samples(
        1, decode_times ? std::optional<std::uint64_t>(i * 43 * 1024) : std::nullopt, 43)});
  }
  return out;
}

std::optional<std::int64_t> Length(const std::string& bytes) {
  Memory_byte_source source(bytes);
  return Mp4_length_ms(source);
}

struct Mp4_case {
  const char* what;
  std::string bytes;
  std::optional<std::int64_t> expected;
};

// Covers files whose sound gives the length: the media duration, cut by its edits, with the movie
// header or the sample table as fallback.
TEST(Mp4_length, Takes_the_audio_tracks_duration_with_its_edits) {
  // 3 s of AAC at 44.1 kHz: 130 frames of 1,024 samples, of which the encoder's first 1,024
  // prime the decoder and the last 1,024 - 656 pad the end.
  constexpr std::uint64_t kMedia = 130 * 1024;
  // 133,120 - 1,024 - 368 = 131,728 samples, or 2,987 ms; the 368 are the 1,024 - 656 of padding.
  constexpr std::uint64_t kPlayed = kMedia - 1024 - 368;
  // The size of the media data matters: 2,000 bytes are plausible for 3 s, but not for the 48,318
  // s of the damaged duration below.
  const std::string mdat = Box("mdat", std::string(2000, '\x21'));
  // The sample table's runs of durations: 130 samples of 1,024.
  const std::string stts = Full_box("stts", 0, Be32(1) + Be32(130) + Be32(1024));
  // One changed byte makes the media last half a day.
  constexpr std::uint64_t kDamaged = kMedia + (std::uint64_t{0x7F} << 24);
  // Expected values use integer division and so round down: 133,120 samples give 3,018 ms. With
  // the edit of 9,000 ms, 132,096 samples remain after the priming, which is 2,995 ms.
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
      {"a shorter video track before the audio one",
       kFtyp + Movie(Track("vide", 90000, 90000) + Track("soun", 44100, kPlayed)) + mdat,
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

// With a video track the movie header's duration wins, as long as the tracks and the file's size
// bear it out; otherwise the longest track counts. A header of 12,006 ticks at 600 a second gives
// 20,010 ms though the video track lasts 20,000.
TEST(Mp4_length, Times_a_film_by_its_movie_header) {
  const std::string mdat = Box("mdat", std::string(2000, '\x21'));
  // In the late audio case both media last 3,000 ms, and only the empty edit of 2,000 ms justifies
  // the movie's 5,000. In the last case 3,000,000,000 ticks at 1000 a second would be over 34 days
  // in 2,000 bytes.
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
      {"video and audio, no duration in the movie header: the longest track's",
       kFtyp + Movie(Track("vide", 90000, 900000) + Track("soun", 48000, 96000)) + mdat, 10000},
      {"video and a longer audio track, no duration in the movie header",
       kFtyp + Movie(Track("vide", 90000, 90000) + Track("soun", 48000, 96000)) + mdat, 2000},
      {"an audio track that begins late: the movie's duration counts its empty edit",
       kFtyp +
           Movie(
               Track("vide", 12800, 38400) + Track("soun", 44100, 132300, {{2000, -1}, {3000, 0}}),
               1000, 5000) +
           mdat,
       5000},
      // One changed byte made the movie's timescale 1: its 3,000 ticks last 50 minutes, which the
      // file's bytes could carry but none of its tracks plays; MP4 and QuickTime alike.
      {"a movie timescale that its tracks cannot play: the longest track's",
       kFtyp +
           Movie(Track("vide", 12800, 38400, {{3000, 0}}) + Track("soun", 44100, 132300), 1, 3000) +
           Box("mdat", std::string(60000, '\x21')),
       3000},
      {"the same in a QuickTime movie",
       kQuickTime +
           Movie(Track("vide", 600, 1800, {{3000, 0}}) + Track("soun", 48000, 144000, {{3000, 0}}),
                 1, 3000) +
           Box("mdat", std::string(60000, '\x21')),
       3000},
      {"a movie duration that the bytes cannot hold: the longest track's",
       kFtyp + Movie(Track("vide", 90000, 900000) + Track("soun", 48000, 96000), 1000, 3000000000) +
           mdat,
       10000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

TEST(Mp4_length, Times_a_fragmented_file_by_its_fragments) {
  constexpr std::int64_t k129Frames = 129 * 1024 * 1000 / 44100;  // 2,995 ms
  // Ten samples of 4,410 make 44,100, exactly one second, so a result off by one fragment or by
  // the default of 1,024 shows at once.
  const std::vector<std::uint32_t> ten_of_4410(10, 4410);
  // The movie box holds the first 43 frames, the fragments the rest.
  const std::string first_frames =
      kFtyp + Movie(Track("soun", 44100, 43 * 1024, {}, 0,
                          Full_box("stts", 0, Be32(1) + Be32(43) + Be32(1024))) +
                    Mvex(1024));
  // A film: 75 frames at 25 a second, and the sound, in three fragments.
  std::string film =
      kFtyp +
      Movie(Track("vide", 12800, 0) + Track("soun", 44100, 0, {}, 0, {}, 2) + Mvex(0), 1000, 0);
  // The header's 3,100 ms are a little more than the 3,000 ms of the tracks and are believed; the
  // 60,000 of the next film are not.
  std::string film_with_whole =
      kFtyp + Movie(Track("vide", 12800, 0) + Track("soun", 44100, 0, {}, 0, {}, 2) + Mvex(0, 3100),
                    1000, 0);
  std::string film_with_garbage =
      kFtyp +
      Movie(Track("vide", 12800, 0) + Track("soun", 44100, 0, {}, 0, {}, 2) + Mvex(0, 60000), 1000,
            0);
  // A fragment holds 25 * 512 = 12,800 video ticks, one second, and 44,032 sound samples, 998 ms.
  // After three of them the video is the longer track, at 3,000 ms against 2,995.
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::string fragment =
        Fragment({Samples(1, i * 25 * 512, 25, {}, 512), Samples(2, i * 43 * 1024, 43, {}, 1024)});
    // The three films get the same fragments, so their results can differ only through the movie
    // extends header.
    film += fragment;
    film_with_whole += fragment;
    film_with_garbage += fragment;
  }
  // Durations come from the sample, else the fragment, else the movie's defaults. The run that
  // claims 0xFFFFFFFF samples carries ten durations, and just those ten count: 1,000 ms.
  const std::vector<Mp4_case> cases = {
      {"an empty movie box, the movie's default durations", Fragmented_audio(Mvex(1024), 3),
       k129Frames},
      {"without decode times: one fragment after the other", Fragmented_audio(Mvex(1024), 3, false),
       k129Frames},
      {"the fragments' default durations",
       kFtyp + Movie(Track("soun", 44100, 0) + Mvex(0)) + Fragment({Samples(1, 0, 43, {}, 1024)}) +
           Fragment({Samples(1, 43 * 1024, 86, {}, 1024)}),
       k129Frames},
      {"each sample's own duration",
       kFtyp + Movie(Track("soun", 44100, 0) + Mvex(1024)) +
           Fragment({Samples(1, 0, 10, ten_of_4410)}) +
           Fragment({Samples(1, 44100, 10, ten_of_4410)}) +
           Fragment({Samples(1, 88200, 10, ten_of_4410)}),
       3000},
      {"the movie box's samples, then fragments",
       first_frames + Fragment({Samples(1, 43 * 1024, 43)}) + Fragment({Samples(1, 86 * 1024, 43)}),
       k129Frames},
      {"the movie box's samples, then fragments without decode times",
       first_frames + Fragment({Samples(1, {}, 43)}) + Fragment({Samples(1, {}, 43)}), k129Frames},
      {"a duration of all ones in a 64-bit media header: not known",
       kFtyp + Movie(Track("soun", 44100, UINT64_MAX, {}, 1) + Mvex(1024)) +
           Fragment({Samples(1, 0, 129)}),
       k129Frames},
      {"a film: its longest track", film, 3000},
      {"a film whose movie extends header holds the whole duration", film_with_whole, 3100},
      {"a whole duration that the tracks cannot play: the longest track's", film_with_garbage,
       3000},
      {"a run that says it holds more samples than its box",
       kFtyp + Movie(Track("soun", 44100, 0) + Mvex(1024)) +
           Fragment({Samples(1, 0, 0xFFFFFFFF, ten_of_4410)}),
       1000},
      {"a decode time past any file's",
       kFtyp + Movie(Track("soun", 44100, 0) + Mvex(1024)) +
           Fragment({Samples(1, std::uint64_t{1} << 62, 43)}),
       std::nullopt},
      {"fragments without a movie extends box are not the movie's",
       kFtyp + Movie(Track("soun", 44100, 0)) + Fragment({Samples(1, 0, 43)}), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Length(c.bytes), c.expected) << c.what;
  }
}

// A huge fragmented file as a reader sees it: `head`, then `unit` again and again, then `tail`
// at the end. It counts the bytes read.
class Repeating_source final : public Byte_source {
 public:
  // Stores the unit once with a repeat count, so a file of over a gigabyte takes little memory.
  Repeating_source(std::string head, std::string unit, std::uint64_t units, std::string tail)
      : head_(std::move(head)), unit_(std::move(unit)), units_(units), tail_(std::move(tail)) {}

  std::uint64_t Size() const override {
    return head_.size() + unit_.size() * units_ + tail_.size();
  }
  // Fills `out` from whichever part each offset falls in, and returns a short count at the end of
  // the file.
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    std::size_t count = 0;
    const std::uint64_t body_end = head_.size() + unit_.size() * units_;
    for (; count < out.size() && offset < Size(); ++count, ++offset) {
      if (offset < head_.size()) {
        out[count] = static_cast<std::uint8_t>(head_[offset]);
      } else if (offset < body_end) {
        // The remainder finds the place within the unit. An empty unit never gets here, since the
        // body then ends where the head does, so there is no division by zero.
        out[count] = static_cast<std::uint8_t>(unit_[(offset - head_.size()) % unit_.size()]);
      } else {
        out[count] = static_cast<std::uint8_t>(tail_[offset - body_end]);
      }
    }
    // Bytes read twice count twice, so the bounds in the tests limit the total work.
    bytes_read_ += count;
    return count;
  }
  std::uint64_t Bytes_read() const { return bytes_read_; }

 private:
  std::string head_;
  std::string unit_;
  std::uint64_t units_;
  std::string tail_;
  std::uint64_t bytes_read_ = 0;
};

TEST(Mp4_length, Reads_a_bounded_part_of_a_huge_fragmented_file) {
  // Fragments of 43 frames and 64 KiB of media data each, without decode times: 20,000 of them,
  // some 1.3 GB, 5 hours 32 minutes.
  const std::string head = kFtyp + Movie(Track("soun", 44100, 0) + Mvex(1024));
  const std::string fragment =
      Box("moof", Full_box("mfhd", 0, Be32(1)) +
                      Box("traf", Box("tfhd", Be32(0x20000) + Be32(1)) +
                                      Box("trun", Be32(0x1) + Be32(43) + Be32(0)))) +
      Box("mdat", std::string(65536, '\x21'));
  constexpr std::uint64_t kFragments = 20000;
  // 20,000 * 44,032 samples at 44.1 kHz come to 19,969,160 ms.
  constexpr std::int64_t kWhole = kFragments * 43 * 1024 * 1000 / 44100;

  // No random access box: the rest at the rate of the fragments read.
  Repeating_source walked(head, fragment, kFragments, "");
  const auto estimated = Mp4_length_ms(walked);
  ASSERT_TRUE(estimated.has_value());
  // The length is an estimate here, so it may be off by 1,000 ms, about one fragment of 998 ms.
  EXPECT_NEAR(static_cast<double>(*estimated), static_cast<double>(kWhole), 1000.0);
  EXPECT_LE(walked.Bytes_read(), 20u << 20);

  // The random access box at the end names the last fragment, which tells its decode time.
  const std::uint64_t last_offset = head.size() + fragment.size() * (kFragments - 1);
  // Unlike the repeated fragments this one has a decode time, 19,999 * 44,032. Adding its own 43
  // frames gives the exact whole, hence the strict comparison below.
  const std::string last =
      Box("moof", Full_box("mfhd", 0, Be32(1)) +
                      Box("traf", Box("tfhd", Be32(0x20000) + Be32(1)) +
                                      Full_box("tfdt", 1, Be64((kFragments - 1) * 43 * 1024)) +
                                      Box("trun", Be32(0x1) + Be32(43) + Be32(0)))) +
      Box("mdat", std::string(65536, '\x21'));
  // One entry: time, offset of the moof, traf, trun and sample numbers of one byte each.
  const std::string tfra = Full_box(
      "tfra", 1, Be32(1) + Be32(0) + Be32(1) + Be64(0) + Be64(last_offset) + "\x01\x01\x01");
  // Holds the size of the whole mfra box: its 8-byte header, the tfra box and these 16 bytes. As
  // the file's last four bytes, it lets a reader step back from the end to the start of the index.
  const std::string mfro =
      Full_box("mfro", 0, Be32(static_cast<std::uint32_t>(8 + tfra.size() + 16)));
  // The index entry gives a time of 0, so the right length has to come from the fragment it points
  // to.
  Repeating_source indexed(head, fragment, kFragments - 1, last + Box("mfra", tfra + mfro));
  EXPECT_EQ(Mp4_length_ms(indexed), kWhole);
  EXPECT_LE(indexed.Bytes_read(), 1u << 20);
}

TEST(Mp4_length, Reads_little_of_a_huge_file) {
  // A file-type box, then 4 GiB of zeros: a box of size 0 runs to the end of the file.
  testing::Zero_tail_source zeros(kFtyp, testing::k4GiB);
  EXPECT_EQ(Mp4_length_ms(zeros), std::nullopt);
  EXPECT_LE(zeros.Bytes_read(), 1u << 20);
  // Boxes of eight bytes, one after another, as far as the file goes.
  std::string tiny = kFtyp;
  // The headers alone take 1.6 MB, more than the 1 MiB allowed, so a reader that walked through
  // all the boxes would fail the check.
  for (int i = 0; i < 200000; ++i) tiny += Box("free", "");
  // The size equals that of the head, so no zeros follow the boxes.
  testing::Zero_tail_source boxes(tiny, tiny.size());
  EXPECT_EQ(Mp4_length_ms(boxes), std::nullopt);
  EXPECT_LE(boxes.Bytes_read(), 1u << 20);
}

}  // namespace
}  // namespace sorvane
