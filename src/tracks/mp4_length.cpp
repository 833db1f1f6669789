#include "tracks/mp4_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

// More boxes side by side than any writer makes: a file of tiny boxes ends the walk here.
constexpr int kMostBoxes = 65536;
constexpr int kMostEdits = 4096;
// More runs of sample durations than an audio track's table holds.
constexpr std::uint32_t kMostTimeRuns = 65536;

struct Box {
  std::array<char, 4> type{};
  std::uint64_t body = 0;  // where the box's contents begin
  std::uint64_t end = 0;
};

bool Is(const Box& box, const char* type) {
  return std::memcmp(box.type.data(), type, 4) == 0;
}

// The boxes inside [begin, end), one after another.
class Boxes {
 public:
  Boxes(Block_reader& reader, std::uint64_t begin, std::uint64_t end)
      : reader_(reader), next_(begin), end_(std::min(end, reader.Size())) {}

  std::optional<Box> Next() {
    if (count_++ >= kMostBoxes || next_ >= end_ || end_ - next_ < 8) return std::nullopt;
    const std::uint8_t* head = reader_.At(next_, 8);
    if (head == nullptr) return std::nullopt;
    Box box;
    std::memcpy(box.type.data(), head + 4, 4);
    std::uint64_t size = Big_endian_32(head);
    std::uint64_t header = 8;
    if (size == 1) {  // a 64-bit size follows the type
      const std::uint8_t* large = reader_.At(next_ + 8, 8);
      if (large == nullptr) return std::nullopt;
      size = Big_endian_64(large);
      header = 16;
    } else if (size == 0) {  // the box runs to the end of what holds it
      size = end_ - next_;
    }
    if (size < header) return std::nullopt;
    box.body = next_ + header;
    // A box cut short by the end of the file ends with it.
    box.end = size > end_ - next_ ? end_ : next_ + size;
    if (box.body > box.end) return std::nullopt;
    next_ = box.end;
    return box;
  }

 private:
  Block_reader& reader_;
  std::uint64_t next_;
  std::uint64_t end_;
  int count_ = 0;
};

std::optional<Box> Find_box(Block_reader& reader, const Box& parent, const char* type) {
  Boxes boxes(reader, parent.body, parent.end);
  while (const auto box = boxes.Next()) {
    if (Is(*box, type)) return box;
  }
  return std::nullopt;
}

// A timescale and a duration, as mvhd and mdhd hold them after their version and flags.
struct Timing {
  std::uint32_t timescale = 0;
  std::uint64_t duration = 0;
};

std::optional<Timing> Read_timing(Block_reader& reader, const Box& box) {
  // Version 1 has 64-bit times and duration, version 0 32-bit ones.
  const std::uint8_t* p = reader.At(box.body, 1);
  const std::size_t size = p != nullptr && p[0] == 1 ? 32 : 20;
  if (p == nullptr || box.end - box.body < size || (p = reader.At(box.body, size)) == nullptr) {
    return std::nullopt;
  }
  if (size == 32) return Timing{Big_endian_32(p + 20), Big_endian_64(p + 24)};
  const std::uint32_t duration = Big_endian_32(p + 16);
  // All ones: the duration is not known (a stream written in fragments).
  return Timing{Big_endian_32(p + 12), duration == 0xFFFFFFFFu ? 0 : duration};
}

struct Edit {
  std::uint64_t duration;   // in the movie's timescale
  std::int64_t media_time;  // in the track's, -1 for an empty edit
};

std::vector<Edit> Read_edits(Block_reader& reader, const Box& elst) {
  std::vector<Edit> edits;
  const std::uint8_t* head = reader.At(elst.body, 8);
  if (head == nullptr) return edits;
  const bool wide = head[0] == 1;
  const std::uint32_t count = std::min<std::uint32_t>(Big_endian_32(head + 4), kMostEdits);
  const std::size_t entry = wide ? 20 : 12;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = elst.body + 8 + std::uint64_t{i} * entry;
    const std::uint8_t* p = at + entry <= elst.end ? reader.At(at, entry) : nullptr;
    if (p == nullptr) break;
    if (wide) {
      edits.push_back({Big_endian_64(p), static_cast<std::int64_t>(Big_endian_64(p + 8))});
    } else {
      edits.push_back({Big_endian_32(p), static_cast<std::int32_t>(Big_endian_32(p + 4))});
    }
  }
  return edits;
}

// The media's duration as its sample table adds it up (the time-to-sample runs of stts, each
// a count of samples and their duration), or nothing without a table.
std::optional<std::uint64_t> Table_duration(Block_reader& reader, const Box& mdia) {
  const auto minf = Find_box(reader, mdia, "minf");
  const auto stbl = minf ? Find_box(reader, *minf, "stbl") : std::nullopt;
  const auto stts = stbl ? Find_box(reader, *stbl, "stts") : std::nullopt;
  const std::uint8_t* head = stts ? reader.At(stts->body, 8) : nullptr;
  if (head == nullptr) return std::nullopt;
  const std::uint32_t runs = Big_endian_32(head + 4);
  if (runs == 0 || runs > kMostTimeRuns) return std::nullopt;
  std::uint64_t duration = 0;
  for (std::uint32_t i = 0; i < runs; ++i) {
    const std::uint64_t at = stts->body + 8 + std::uint64_t{i} * 8;
    const std::uint8_t* run = at + 8 <= stts->end ? reader.At(at, 8) : nullptr;
    if (run == nullptr) return std::nullopt;
    const std::uint64_t run_duration = std::uint64_t{Big_endian_32(run)} * Big_endian_32(run + 4);
    if (run_duration > UINT64_MAX - duration) return std::nullopt;
    duration += run_duration;
  }
  return duration;
}

struct Media_track {
  Timing media;
  std::vector<Edit> edits;
  std::optional<std::uint64_t> table_duration;
};

// The track's timing and edits when its handler is `handler` ("soun", "vide").
std::optional<Media_track> Read_track(Block_reader& reader, const Box& trak, const char* handler) {
  const auto mdia = Find_box(reader, trak, "mdia");
  if (!mdia) return std::nullopt;
  const auto hdlr = Find_box(reader, *mdia, "hdlr");
  const std::uint8_t* type = hdlr ? reader.At(hdlr->body + 8, 4) : nullptr;
  if (type == nullptr || std::memcmp(type, handler, 4) != 0) return std::nullopt;
  const auto mdhd = Find_box(reader, *mdia, "mdhd");
  const auto media = mdhd ? Read_timing(reader, *mdhd) : std::nullopt;
  if (!media || media->timescale == 0) return std::nullopt;
  Media_track track{*media, {}, Table_duration(reader, *mdia)};
  if (const auto edts = Find_box(reader, trak, "edts")) {
    if (const auto elst = Find_box(reader, *edts, "elst")) track.edits = Read_edits(reader, *elst);
  }
  return track;
}

// The media samples that the edits play: each edit plays from its media time for its
// duration, as far as the media goes; an empty edit plays nothing of the track.
std::uint64_t Edited_samples(const Media_track& track, std::uint32_t movie_timescale) {
  const std::uint64_t media = track.media.duration;
  std::uint64_t samples = 0;
  for (const Edit& edit : track.edits) {
    if (edit.media_time < 0 || static_cast<std::uint64_t>(edit.media_time) >= media) continue;
    const std::uint64_t left = media - static_cast<std::uint64_t>(edit.media_time);
    std::uint64_t played = left;
    if (edit.duration != 0 && movie_timescale != 0) {
      // In the track's timescale, rounded to the nearest sample.
      const long double scaled =
          static_cast<long double>(edit.duration) * track.media.timescale / movie_timescale;
      if (scaled + 0.5L < static_cast<long double>(left)) {
        played = static_cast<std::uint64_t>(scaled + 0.5L);
      }
    }
    samples += played;
  }
  return samples;
}

}  // namespace

bool Is_mp4(Byte_source& source) {
  std::array<std::uint8_t, 8> head{};
  if (!Read_exact(source, 0, head) || Big_endian_32(head.data()) < 8) return false;
  for (const char* type : {"ftyp", "moov", "mdat", "wide", "free", "skip"}) {
    if (std::memcmp(head.data() + 4, type, 4) == 0) return true;
  }
  return false;
}

std::optional<std::int64_t> Mp4_length_ms(Byte_source& source) {
  if (!Is_mp4(source)) return std::nullopt;
  Block_reader reader(source);
  const Box file{{}, 0, reader.Size()};
  const auto moov = Find_box(reader, file, "moov");
  if (!moov) return std::nullopt;

  std::optional<Timing> movie;
  std::optional<Media_track> audio;
  std::optional<Media_track> video;
  Boxes boxes(reader, moov->body, moov->end);
  while (const auto box = boxes.Next()) {
    if (Is(*box, "mvhd")) {
      movie = Read_timing(reader, *box);
    } else if (Is(*box, "trak")) {
      if (!audio) audio = Read_track(reader, *box, "soun");
      if (!video) video = Read_track(reader, *box, "vide");
    }
  }
  const std::uint64_t size = reader.Size();
  const auto fits = [size](std::uint64_t duration, std::uint32_t timescale) {
    return Bytes_can_hold(size, duration, timescale);
  };
  // A film lasts what players show: the movie header's duration, its edits included, which
  // runs to the end of its longest track (when the file's bytes can hold it).
  if (video && movie && movie->timescale != 0 && movie->duration != 0 &&
      fits(movie->duration, movie->timescale)) {
    return Samples_to_ms(movie->duration, movie->timescale);
  }
  if (!audio) audio = video;
  if (!audio) return std::nullopt;
  const std::uint32_t movie_timescale = movie ? movie->timescale : 0;
  // A media duration that the file's bytes cannot hold is a damaged header's: the sample table
  // counts the samples' durations again.
  if (!fits(audio->media.duration, audio->media.timescale)) {
    if (!audio->table_duration || !fits(*audio->table_duration, audio->media.timescale)) {
      return std::nullopt;
    }
    audio->media.duration = *audio->table_duration;
  }

  std::uint64_t samples = audio->media.duration;
  if (!audio->edits.empty()) samples = Edited_samples(*audio, movie_timescale);
  if (samples == 0 && movie && movie->timescale != 0 && movie->duration != 0) {
    // A track that does not know its length: the movie's, when the bytes can hold it.
    if (!fits(movie->duration, movie->timescale)) return std::nullopt;
    return Samples_to_ms(movie->duration, movie->timescale);
  }
  if (samples == 0 || !fits(samples, audio->media.timescale)) return std::nullopt;
  return Samples_to_ms(samples, audio->media.timescale);
}

}  // namespace sorvane
