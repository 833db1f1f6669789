#include "tracks/matroska_length.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

constexpr std::uint32_t kEbml = 0x1A45DFA3;
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kInfo = 0x1549A966;
constexpr std::uint32_t kTimestampScale = 0x2AD7B1;
constexpr std::uint32_t kDuration = 0x4489;
constexpr std::uint32_t kTracks = 0x1654AE6B;
constexpr std::uint32_t kTrackEntry = 0xAE;
constexpr std::uint32_t kTrackNumber = 0xD7;
constexpr std::uint32_t kTrackType = 0x83;
constexpr std::uint64_t kVideoTrack = 1;
constexpr std::uint32_t kDefaultDuration = 0x23E383;
constexpr std::uint32_t kCodecDelay = 0x56AA;
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kTimestamp = 0xE7;
constexpr std::uint32_t kSimpleBlock = 0xA3;
constexpr std::uint32_t kBlockGroup = 0xA0;
constexpr std::uint32_t kBlock = 0xA1;
constexpr std::uint32_t kBlockDuration = 0x9B;
constexpr std::uint32_t kDiscardPadding = 0x75A2;

constexpr std::uint64_t kDefaultScale = 1000000;  // nanoseconds per timestamp tick
// More elements side by side than any writer makes: a file of tiny elements ends a walk here.
constexpr int kMostElements = 4096;
constexpr int kMostBlocks = 1 << 16;
constexpr std::size_t kMostTracks = 128;
// The last cluster is looked for in windows going back from the end of the file, this far at
// most, among this many places that look like a cluster's start.
constexpr std::uint64_t kWindow = 1 << 20;
constexpr int kMostWindows = 16;
constexpr std::size_t kMostCandidates = 16;
// How much the walks through elements read at most: elements spread a block apart each cost a
// block.
constexpr std::uint64_t kMostBytesRead = std::uint64_t{16} << 20;

struct Element {
  std::uint32_t id = 0;
  std::uint64_t body = 0;
  std::uint64_t end = 0;  // where the element says it ends: the parent's end when unknown
  bool unknown_size = false;
};

// A variable-length number at `p` (at most `available` bytes): its length and its value,
// with the length marker kept for an ID and masked off for a size.
struct Vint {
  unsigned length = 0;
  std::uint64_t value = 0;
  bool all_ones = false;
};

std::optional<Vint> Read_vint(const std::uint8_t* p, std::size_t available, bool keep_marker) {
  if (available == 0 || p[0] == 0) return std::nullopt;
  const unsigned length = static_cast<unsigned>(std::countl_zero(p[0])) + 1;
  if (length > available) return std::nullopt;
  Vint vint{length, keep_marker ? p[0] : static_cast<std::uint64_t>(p[0] & (0xFFu >> length)),
            false};
  for (unsigned i = 1; i < length; ++i) vint.value = (vint.value << 8) | p[i];
  const std::uint64_t ones = (std::uint64_t{1} << (7 * length)) - 1;
  vint.all_ones = !keep_marker && vint.value == ones;
  return vint;
}

// The elements inside [begin, end), one after another. An element reports the end its size
// declares, which may lie past its parent's (a file cut short); one of unknown size runs to its
// parent's end.
class Elements {
 public:
  Elements(Block_reader& reader, std::uint64_t begin, std::uint64_t end)
      : reader_(reader), next_(begin), end_(std::min(end, reader.Size())) {}

  std::optional<Element> Next() {
    if (count_++ >= kMostElements || next_ >= end_) return std::nullopt;
    if (reader_.Bytes_read() > kMostBytesRead) return std::nullopt;
    const auto element = Element_at(reader_, next_, end_);
    next_ = element && !element->unknown_size ? element->end : end_;
    return element;
  }

  static std::optional<Element> Element_at(Block_reader& reader, std::uint64_t offset,
                                           std::uint64_t end) {
    if (offset >= end) return std::nullopt;
    const auto available = static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, 12));
    const std::uint8_t* p = reader.At(offset, available);
    if (p == nullptr) return std::nullopt;
    const auto id = Read_vint(p, available, true);
    if (!id || id->length > 4) return std::nullopt;
    const auto size = Read_vint(p + id->length, available - id->length, false);
    if (!size) return std::nullopt;
    Element element;
    element.id = static_cast<std::uint32_t>(id->value);
    element.body = offset + id->length + size->length;
    element.unknown_size = size->all_ones;
    element.end = element.unknown_size ? end : element.body + size->value;
    if (element.end < element.body) return std::nullopt;  // a size that wraps around
    return element;
  }

 private:
  Block_reader& reader_;
  std::uint64_t next_;
  std::uint64_t end_;
  int count_ = 0;
};

// An unsigned integer element of 0 to 8 bytes.
std::optional<std::uint64_t> Read_unsigned(Block_reader& reader, const Element& element) {
  const std::uint64_t length = element.end - element.body;
  if (length > 8) return std::nullopt;
  const std::uint8_t* p = reader.At(element.body, static_cast<std::size_t>(length));
  if (p == nullptr) return std::nullopt;
  std::uint64_t value = 0;
  for (std::uint64_t i = 0; i < length; ++i) value = (value << 8) | p[i];
  return value;
}

std::optional<std::int64_t> Read_signed(Block_reader& reader, const Element& element) {
  const auto value = Read_unsigned(reader, element);
  if (!value) return std::nullopt;
  const std::uint64_t length = element.end - element.body;
  if (length == 0 || length == 8) return static_cast<std::int64_t>(*value);
  const std::uint64_t sign = std::uint64_t{1} << (8 * length - 1);
  return static_cast<std::int64_t>((*value ^ sign) - sign);
}

std::optional<double> Read_float(Block_reader& reader, const Element& element) {
  const std::uint64_t length = element.end - element.body;
  const std::uint8_t* p = length == 4 || length == 8
                              ? reader.At(element.body, static_cast<std::size_t>(length))
                              : nullptr;
  if (p == nullptr) return std::nullopt;
  if (length == 4) return static_cast<double>(std::bit_cast<float>(Big_endian_32(p)));
  return std::bit_cast<double>(Big_endian_64(p));
}

struct Track_info {
  std::uint64_t number = 0;
  std::optional<std::uint64_t> default_duration_ns;  // of a frame
  std::uint64_t codec_delay_ns = 0;  // the decoder's priming, which the timestamps include
};

// What the segment's headers tell, up to its first cluster.
struct Segment_headers {
  std::uint64_t scale = kDefaultScale;
  std::optional<double> duration;  // in ticks of `scale` nanoseconds
  bool video = false;
  std::vector<Track_info> tracks;
};

void Read_info(Block_reader& reader, const Element& info, Segment_headers& headers) {
  Elements children(reader, info.body, info.end);
  while (const auto child = children.Next()) {
    if (child->id == kTimestampScale) {
      if (const auto scale = Read_unsigned(reader, *child); scale && *scale != 0) {
        headers.scale = *scale;
      }
    } else if (child->id == kDuration) {
      headers.duration = Read_float(reader, *child);
    }
  }
}

void Read_tracks(Block_reader& reader, const Element& tracks, Segment_headers& headers) {
  Elements entries(reader, tracks.body, tracks.end);
  while (const auto entry = entries.Next()) {
    if (entry->id != kTrackEntry || headers.tracks.size() >= kMostTracks) continue;
    std::optional<std::uint64_t> number;
    Track_info track;
    Elements fields(reader, entry->body, entry->end);
    while (const auto field = fields.Next()) {
      if (field->id == kTrackNumber) number = Read_unsigned(reader, *field);
      if (field->id == kDefaultDuration) track.default_duration_ns = Read_unsigned(reader, *field);
      if (field->id == kCodecDelay)
        track.codec_delay_ns = Read_unsigned(reader, *field).value_or(0);
      if (field->id == kTrackType && Read_unsigned(reader, *field) == kVideoTrack) {
        headers.video = true;
      }
    }
    if (number) {
      track.number = *number;
      headers.tracks.push_back(track);
    }
  }
}

// A block's track, its timestamp relative to its cluster's and its frames.
struct Block_header {
  std::uint64_t track = 0;
  std::int16_t relative = 0;
  unsigned frames = 1;
};

std::optional<Block_header> Read_block_header(Block_reader& reader, const Element& block) {
  const auto available =
      static_cast<std::size_t>(std::min<std::uint64_t>(block.end - block.body, 12));
  const std::uint8_t* p = reader.At(block.body, available);
  if (p == nullptr) return std::nullopt;
  const auto track = Read_vint(p, available, false);
  if (!track || track->length + 3 > available) return std::nullopt;
  Block_header header;
  header.track = track->value;
  const std::uint8_t* rest = p + track->length;
  header.relative = static_cast<std::int16_t>(Big_endian_16(rest));
  const bool laced = (rest[2] & 0x06) != 0;
  if (laced) {
    if (track->length + 4 > available) return std::nullopt;
    header.frames = rest[3] + 1u;
  }
  return header;
}

// The blocks of one cluster, as far as the file holds them whole.
class Cluster_end {
 public:
  explicit Cluster_end(const Segment_headers& headers) : headers_(headers) {}

  // Reads the cluster at `offset`; false when it is none: no timestamp, no whole block, or a
  // child that does not fit inside it.
  bool Read(Block_reader& reader, std::uint64_t offset, std::uint64_t segment_end) {
    const auto cluster = Elements::Element_at(reader, offset, segment_end);
    if (!cluster || cluster->id != kCluster) return false;
    const std::uint64_t file_end = std::min(segment_end, reader.Size());
    const std::uint64_t end = std::min(cluster->end, file_end);
    const bool declared_past_file = !cluster->unknown_size && cluster->end > file_end;
    std::optional<std::uint64_t> timestamp;
    Elements children(reader, cluster->body, end);
    int blocks = 0;
    while (const auto child = children.Next()) {
      if (child->end > end) {
        // A child cut off by the end of the file ends the cluster; one that overruns the
        // cluster's own declared end means this was no cluster.
        if (declared_past_file || cluster->unknown_size) break;
        return false;
      }
      if (child->unknown_size) return false;
      if (child->id == kTimestamp) {
        timestamp = Read_unsigned(reader, *child);
      } else if (child->id == kSimpleBlock || child->id == kBlockGroup) {
        if (++blocks > kMostBlocks) break;
        Add_block(reader, *child);
      } else if (cluster->unknown_size && child->id == kCluster) {
        break;  // a cluster of unknown size ends where the next one begins
      }
    }
    // A cluster not read to its end within the bound of bytes gives no end that can be trusted.
    if (!timestamp || ends_.empty() || reader.Bytes_read() > kMostBytesRead) return false;
    timestamp_ = *timestamp;
    return true;
  }

  // The end of the latest block in nanoseconds.
  long double End_ns() const {
    long double latest = 0;
    for (const Track_end& end : ends_) {
      long double ticks = static_cast<long double>(timestamp_) + end.last;
      const Track_info track = Track(end.track);
      long double duration_ns = 0;
      if (end.duration) {
        duration_ns = static_cast<long double>(*end.duration) * headers_.scale;
      } else if (track.default_duration_ns) {
        duration_ns = static_cast<long double>(*track.default_duration_ns) * end.frames;
      } else if (end.before) {
        duration_ns = static_cast<long double>(end.last - *end.before) * headers_.scale;
      }
      // Neither the decoder's priming nor the samples that the encoder padded the last block
      // with are played.
      const long double played_ns = std::max(duration_ns, 0.0L) - end.discarded_ns -
                                    static_cast<long double>(track.codec_delay_ns);
      latest = std::max(latest, ticks * headers_.scale + played_ns);
    }
    return latest;
  }

 private:
  struct Track_end {
    std::uint64_t track = 0;
    std::int64_t last = 0;                  // the latest block's relative timestamp
    std::optional<std::int64_t> before;     // the one before it
    std::optional<std::uint64_t> duration;  // the latest block's own, in ticks
    unsigned frames = 1;
    std::int64_t discarded_ns = 0;  // the padding at the end of the latest block
  };

  void Add_block(Block_reader& reader, const Element& element) {
    std::optional<Block_header> header;
    std::optional<std::uint64_t> duration;
    std::int64_t discarded_ns = 0;
    if (element.id == kSimpleBlock) {
      header = Read_block_header(reader, element);
    } else {
      Elements group(reader, element.body, element.end);
      while (const auto child = group.Next()) {
        if (child->end > element.end) break;
        if (child->id == kBlock) header = Read_block_header(reader, *child);
        if (child->id == kBlockDuration) duration = Read_unsigned(reader, *child);
        if (child->id == kDiscardPadding) discarded_ns = Read_signed(reader, *child).value_or(0);
      }
    }
    if (!header) return;
    auto found = std::find_if(ends_.begin(), ends_.end(),
                              [&](const Track_end& end) { return end.track == header->track; });
    if (found == ends_.end()) {
      if (ends_.size() >= kMostTracks) return;
      ends_.push_back(
          {header->track, header->relative, std::nullopt, duration, header->frames, discarded_ns});
      return;
    }
    if (header->relative < found->last) return;  // a frame shown before one already seen
    found->before = found->last;
    found->last = header->relative;
    found->duration = duration;
    found->frames = header->frames;
    found->discarded_ns = discarded_ns;
  }

  Track_info Track(std::uint64_t number) const {
    for (const Track_info& track : headers_.tracks) {
      if (track.number == number) return track;
    }
    return {};
  }

  const Segment_headers& headers_;
  std::uint64_t timestamp_ = 0;
  std::vector<Track_end> ends_;
};

// Where the bytes hold a cluster's ID, the last kMostCandidates of them, first to last: found
// with memchr, so that a window of zeros costs what reading it costs.
std::vector<std::size_t> Cluster_id_places(std::span<const std::uint8_t> bytes) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
    const void* hit = std::memchr(bytes.data() + i, kCluster >> 24, bytes.size() - 3 - i);
    if (hit == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
    if (Big_endian_32(bytes.data() + i) != kCluster) continue;
    if (places.size() == kMostCandidates) places.erase(places.begin());
    places.push_back(i);
  }
  return places;
}

// The end of the last block of the segment, in nanoseconds: the last cluster is looked for
// going back from the end, tried at each place that begins with its ID.
std::optional<long double> Last_block_end_ns(Block_reader& reader, Byte_source& source,
                                             std::uint64_t segment_body, std::uint64_t segment_end,
                                             const Segment_headers& headers) {
  const std::uint64_t end = std::min(segment_end, reader.Size());
  std::size_t candidates = 0;
  std::uint64_t window_end = end;
  // One buffer for every window: fresh memory for each would cost its page faults.
  std::unique_ptr<std::uint8_t[]> buffer;
  for (int windows = 0; windows < kMostWindows && window_end > segment_body; ++windows) {
    const std::uint64_t window_start = window_end - std::min(window_end - segment_body, kWindow);
    // The window reaches 3 bytes into the next one, so that an ID across the seam is seen.
    const auto count = static_cast<std::size_t>(std::min(end, window_end + 3) - window_start);
    std::span<const std::uint8_t> bytes = source.In_memory(window_start);
    if (bytes.size() >= count) {
      bytes = bytes.first(count);
    } else {
      if (!buffer) buffer.reset(new std::uint8_t[kWindow + 3]);
      bytes = {buffer.get(), source.Read_at(window_start, std::span(buffer.get(), count))};
    }
    const auto starts = Cluster_id_places(bytes);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
      if (++candidates > kMostCandidates) return std::nullopt;
      Cluster_end cluster(headers);
      if (cluster.Read(reader, window_start + *start, segment_end)) return cluster.End_ns();
    }
    window_end = window_start;
  }
  return std::nullopt;
}

std::int64_t Nanoseconds_to_ms(long double ns) {
  return static_cast<std::int64_t>(std::floor(ns / 1e6L));
}

}  // namespace

bool Is_matroska(Byte_source& source) {
  std::array<std::uint8_t, 4> head{};
  return Read_exact(source, 0, head) && Big_endian_32(head.data()) == kEbml;
}

std::optional<std::int64_t> Matroska_length_ms(Byte_source& source) {
  if (!Is_matroska(source)) return std::nullopt;
  Block_reader reader(source);
  const std::uint64_t size = reader.Size();
  std::optional<Element> segment;
  Elements top(reader, 0, size);
  while (const auto element = top.Next()) {
    if (element->id == kSegment) {
      segment = element;
      break;
    }
  }
  if (!segment) return std::nullopt;

  Segment_headers headers;
  Elements children(reader, segment->body, segment->end);
  while (const auto child = children.Next()) {
    if (child->id == kCluster) break;
    if (child->id == kInfo) Read_info(reader, *child, headers);
    if (child->id == kTracks) Read_tracks(reader, *child, headers);
  }

  // Ticks of the scale, in milliseconds, for any value a file may hold.
  const long double tick_ms = static_cast<long double>(headers.scale) / 1e6L;
  // No film lasts some 30 years, nor longer than its bytes can carry: a time past either is a
  // header's garbage.
  const auto believable = [size](long double ms) {
    return std::isfinite(ms) && ms > 0 && ms < 1e12L &&
           Bytes_can_hold_ms(size, static_cast<std::int64_t>(ms));
  };
  std::optional<std::int64_t> declared;
  if (headers.duration) {
    const long double ms = static_cast<long double>(*headers.duration) * tick_ms;
    if (believable(ms)) declared = static_cast<std::int64_t>(std::floor(ms));
  }
  const bool cut_short = !segment->unknown_size && segment->end > size;
  if (declared && !cut_short && headers.video) return declared;

  // Written live, cut short, or sound alone, whose encoder's padding of the last block the
  // duration counts and a player does not: the end of the last block the file holds.
  const auto last_end = Last_block_end_ns(reader, source, segment->body, segment->end, headers);
  if (last_end && believable(*last_end / 1e6L)) {
    const std::int64_t played = Nanoseconds_to_ms(*last_end);
    if (played > 0) return declared ? std::min(*declared, played) : played;
  }
  return declared;
}

}  // namespace sorvane
