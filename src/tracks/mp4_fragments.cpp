#include "tracks/mp4_fragments.h"

#include <bit>
#include <vector>

#include "tracks/mp4_boxes.h"

namespace sorvane {
namespace {

// How far a walk through the fragments goes: a fragment is a moof box and its media data, and
// boxes spread a block apart each cost a block read.
constexpr int kMostFragmentBoxes = 8192;
constexpr std::uint64_t kMostFragmentBytes = std::uint64_t{16} << 20;

// Track fragment header flags: the fields present after the track's ID.
constexpr std::uint32_t kBaseDataOffset = 0x1;
constexpr std::uint32_t kSampleDescription = 0x2;
constexpr std::uint32_t kDefaultDuration = 0x8;
// Track run flags: the fields present before the samples, and those of each sample.
constexpr std::uint32_t kDataOffset = 0x1;
constexpr std::uint32_t kFirstSampleFlags = 0x4;
constexpr std::uint32_t kSampleDuration = 0x100;
constexpr std::uint32_t kSampleFields = 0xF00;

struct Track_time {
  std::optional<std::uint64_t> time;  // where the next fragment begins, when known
  bool seen = false;
};

class Fragment_walk {
 public:
  enum class Outcome { whole, bounded, damaged };

  Fragment_walk(Block_reader& reader, std::span<Fragmented_track> tracks, bool from_start)
      : reader_(reader), tracks_(tracks), times_(tracks.size()) {
    if (!from_start) return;
    for (std::size_t i = 0; i < tracks.size(); ++i) times_[i].time = tracks[i].start;
  }

  // Walks the boxes from `from` to the end of the file. A walk that stops on its bounds ends
  // where the last fragment read begins, without it: a fragment's media data follows its moof
  // box, and the times read so far then hold for the bytes before that place.
  Outcome Walk(std::uint64_t from) {
    read_before_ = reader_.Bytes_read();
    reached_ = from;
    std::vector<Track_time> before_last = times_;
    Mp4_boxes boxes(reader_, from, reader_.Size());
    for (int count = 0; count < kMostFragmentBoxes && !Read_too_much(); ++count) {
      const std::uint64_t at = boxes.Offset();
      const auto box = boxes.Next();
      if (!box) {
        reached_ = reader_.Size();
        return Outcome::whole;
      }
      if (!Is(*box, "moof")) continue;
      before_last = times_;
      reached_ = at;
      if (!Read_moof(*box)) return Outcome::damaged;
    }
    times_ = before_last;
    return Outcome::bounded;
  }

  std::uint64_t Reached() const { return reached_; }
  bool Read_too_much() const { return reader_.Bytes_read() - read_before_ > kMostFragmentBytes; }
  const Track_time& Time(std::size_t track) const { return times_[track]; }

 private:
  bool Read_moof(const Mp4_box& moof) {
    Mp4_boxes boxes(reader_, moof.body, moof.end);
    while (const auto traf = boxes.Next()) {
      if (Is(*traf, "traf") && !Read_traf(*traf)) return false;
    }
    return true;
  }

  // Adds a track fragment's samples to its track; false when its time cannot be told.
  bool Read_traf(const Mp4_box& traf) {
    const auto tfhd = Find_mp4_box(reader_, traf, "tfhd");
    const std::uint8_t* head = tfhd ? reader_.At(tfhd->body, 8) : nullptr;
    if (head == nullptr) return true;
    const std::uint32_t flags = Big_endian_32(head) & 0xFFFFFF;
    const std::uint32_t id = Big_endian_32(head + 4);
    std::size_t index = 0;
    while (index < tracks_.size() && tracks_[index].id != id) ++index;
    if (index == tracks_.size()) return true;  // a track not looked at

    std::uint32_t default_duration = tracks_[index].default_duration;
    if ((flags & kDefaultDuration) != 0) {
      std::uint64_t at = tfhd->body + 8;
      if ((flags & kBaseDataOffset) != 0) at += 8;
      if ((flags & kSampleDescription) != 0) at += 4;
      const std::uint8_t* p = at + 4 <= tfhd->end ? reader_.At(at, 4) : nullptr;
      if (p != nullptr) default_duration = Big_endian_32(p);
    }

    Track_time& track = times_[index];
    // Its decode time, where the writer gave it, else where the fragment before ended.
    if (const auto tfdt = Find_mp4_box(reader_, traf, "tfdt")) {
      const std::uint8_t* p = reader_.At(tfdt->body, 12);
      if (p != nullptr && tfdt->end - tfdt->body >= (p[0] == 1 ? 12u : 8u)) {
        track.time = p[0] == 1 ? Big_endian_64(p + 4) : Big_endian_32(p + 4);
      }
    }
    if (!track.time) return false;

    Mp4_boxes boxes(reader_, traf.body, traf.end);
    while (const auto trun = boxes.Next()) {
      if (!Is(*trun, "trun")) continue;
      const auto duration = Run_duration(*trun, default_duration);
      if (!duration || *duration > UINT64_MAX - *track.time) return false;
      *track.time += *duration;
    }
    track.seen = true;
    return true;
  }

  // The durations of a track run's samples: each its own, or the default.
  std::optional<std::uint64_t> Run_duration(const Mp4_box& trun, std::uint32_t default_duration) {
    const std::uint8_t* head = reader_.At(trun.body, 8);
    if (head == nullptr || trun.end - trun.body < 8) return std::nullopt;
    const std::uint32_t flags = Big_endian_32(head) & 0xFFFFFF;
    const std::uint64_t count = Big_endian_32(head + 4);
    if ((flags & kSampleDuration) == 0) return count * default_duration;
    std::uint64_t at = trun.body + 8;
    if ((flags & kDataOffset) != 0) at += 4;
    if ((flags & kFirstSampleFlags) != 0) at += 4;
    const auto entry = static_cast<std::uint64_t>(std::popcount(flags & kSampleFields)) * 4;
    // A run cut short by the end of its box counts the samples it holds.
    const std::uint64_t held = at < trun.end ? (trun.end - at) / entry : 0;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < std::min(count, held); ++i, at += entry) {
      const std::uint8_t* p = reader_.At(at, 4);
      // A run of millions of samples ends the walk as a file of millions of boxes does.
      if (p == nullptr || Read_too_much()) return std::nullopt;
      sum += Big_endian_32(p);  // at most 2^32 samples of below 2^32 each
    }
    return sum;
  }

  Block_reader& reader_;
  std::span<Fragmented_track> tracks_;
  std::vector<Track_time> times_;
  std::uint64_t read_before_ = 0;
  std::uint64_t reached_ = 0;
};

// The offset of the earliest of the tracks' last fragments that the random access box at the
// end of the file names, or nothing without one.
std::optional<std::uint64_t> Last_fragments(Block_reader& reader, std::uint64_t movie_end) {
  const std::uint64_t size = reader.Size();
  const std::uint8_t* mfro = size >= 16 ? reader.At(size - 16, 16) : nullptr;
  if (mfro == nullptr || Big_endian_32(mfro) != 16 || std::memcmp(mfro + 4, "mfro", 4) != 0) {
    return std::nullopt;
  }
  const std::uint64_t mfra_size = Big_endian_32(mfro + 12);
  if (mfra_size < 24 || mfra_size > size - movie_end) return std::nullopt;
  Mp4_boxes top(reader, size - mfra_size, size);
  const auto mfra = top.Next();
  if (!mfra || !Is(*mfra, "mfra") || mfra->end != size) return std::nullopt;

  std::optional<std::uint64_t> earliest;
  Mp4_boxes boxes(reader, mfra->body, mfra->end);
  while (const auto tfra = boxes.Next()) {
    const std::uint8_t* head = Is(*tfra, "tfra") ? reader.At(tfra->body, 16) : nullptr;
    if (head == nullptr || tfra->end - tfra->body < 16) continue;
    const bool wide = head[0] == 1;
    const std::uint32_t sizes = Big_endian_32(head + 8);
    const std::uint32_t entries = Big_endian_32(head + 12);
    const std::uint64_t entry =
        (wide ? 16 : 8) + ((sizes >> 4) & 3) + ((sizes >> 2) & 3) + (sizes & 3) + 3;
    // The entries run in time order: the last names the track's last fragment with a sync
    // sample.
    const std::uint64_t last = tfra->body + 16 + (std::uint64_t{entries} - 1) * entry;
    if (entries == 0 || last + entry > tfra->end) continue;
    const std::uint8_t* p = reader.At(last, wide ? 16 : 8);
    if (p == nullptr) continue;
    const std::uint64_t offset = wide ? Big_endian_64(p + 8) : Big_endian_32(p + 4);
    if (offset < movie_end || offset >= size - mfra_size) continue;
    earliest = std::min(earliest.value_or(offset), offset);
  }
  if (!earliest) return std::nullopt;
  const std::uint8_t* head = reader.At(*earliest, 8);
  if (head == nullptr || std::memcmp(head + 4, "moof", 4) != 0) return std::nullopt;
  return earliest;
}

}  // namespace

void Read_fragment_ends(Block_reader& reader, std::uint64_t movie_end,
                        std::span<Fragmented_track> tracks) {
  // From the last fragments on: each track's first fragment there tells its decode time.
  if (const auto last = Last_fragments(reader, movie_end)) {
    Fragment_walk walk(reader, tracks, false);
    if (walk.Walk(*last) == Fragment_walk::Outcome::whole) {
      for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (walk.Time(i).seen) tracks[i].end = walk.Time(i).time;
      }
      return;
    }
  }

  Fragment_walk walk(reader, tracks, true);
  const auto outcome = walk.Walk(movie_end);
  if (outcome == Fragment_walk::Outcome::damaged) return;
  const std::uint64_t size = reader.Size();
  const std::uint64_t reached = walk.Reached();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Track_time& time = walk.Time(i);
    if (!time.seen || *time.time < tracks[i].start) continue;
    std::uint64_t end = *time.time;
    if (outcome == Fragment_walk::Outcome::bounded && reached > movie_end) {
      // The rest of the file at the rate of the fragments read.
      const long double part = static_cast<long double>(end - tracks[i].start);
      const long double scale = static_cast<long double>(size - movie_end) /
                                static_cast<long double>(reached - movie_end);
      const long double whole = static_cast<long double>(tracks[i].start) + part * scale;
      if (whole >= 18e18L) continue;
      end = static_cast<std::uint64_t>(whole);
    }
    tracks[i].end = end;
  }
}

}  // namespace sorvane
