#include "tracks/mp4_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/mp4_boxes.h"
#include "tracks/mp4_fragments.h"
#include "tracks/samples.h"

namespace sorvane {
namespace {

constexpr int kMostEdits = 4096;
// More runs of sample durations than an audio track's table holds.
constexpr std::uint32_t kMostTimeRuns = 65536;
// More tracks than any film has: the rest are not looked at.
constexpr std::size_t kMostTracks = 64;
// How much longer than its longest track a movie header may say the movie lasts: the header's
// duration is the tracks' own, rounded to its timescale in each of their edits.
constexpr long double kMovieSlackSeconds = 1;

using Box = Mp4_box;
using Boxes = Mp4_boxes;

std::optional<Box> Find_box(Block_reader& reader, const Box& parent, const char* type) {
  return Find_mp4_box(reader, parent, type);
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
  // All ones: the duration is not known (a stream written in fragments).
  if (size == 32) {
    const std::uint64_t duration = Big_endian_64(p + 24);
    return Timing{Big_endian_32(p + 20), duration == UINT64_MAX ? 0 : duration};
  }
  const std::uint32_t duration = Big_endian_32(p + 16);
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
  if (runs > kMostTimeRuns) return std::nullopt;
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

struct Track {
  std::array<char, 4> handler{};  // "soun", "vide", "text"...
  std::uint32_t id = 0;
  Timing media;  // the duration: mdhd's, or as the sample table or the fragments tell it
  std::vector<Edit> edits;
  std::optional<std::uint64_t> table_duration;
  bool damaged = false;  // neither its header nor its sample table gives a duration the file holds
};

bool Is_handled_by(const Track& track, const char* handler) {
  return std::memcmp(track.handler.data(), handler, 4) == 0;
}

std::optional<Track> Read_track(Block_reader& reader, const Box& trak) {
  const auto mdia = Find_box(reader, trak, "mdia");
  if (!mdia) return std::nullopt;
  const auto hdlr = Find_box(reader, *mdia, "hdlr");
  const std::uint8_t* type = hdlr ? reader.At(hdlr->body + 8, 4) : nullptr;
  if (type == nullptr) return std::nullopt;
  const auto mdhd = Find_box(reader, *mdia, "mdhd");
  const auto media = mdhd ? Read_timing(reader, *mdhd) : std::nullopt;
  if (!media || media->timescale == 0) return std::nullopt;
  Track track;
  std::memcpy(track.handler.data(), type, 4);
  track.media = *media;
  track.table_duration = Table_duration(reader, *mdia);
  if (const auto tkhd = Find_box(reader, trak, "tkhd")) {
    const std::uint8_t* p = reader.At(tkhd->body, 24);
    if (p != nullptr && tkhd->end - tkhd->body >= 24) {
      track.id = Big_endian_32(p + (p[0] == 1 ? 20 : 12));
    }
  }
  if (const auto edts = Find_box(reader, trak, "edts")) {
    if (const auto elst = Find_box(reader, *edts, "elst")) track.edits = Read_edits(reader, *elst);
  }
  return track;
}

// The media samples that the edits play: each edit plays from its media time for its
// duration, as far as the media goes; an empty edit plays nothing of the track.
std::uint64_t Edited_samples(const Track& track, std::uint32_t movie_timescale) {
  const std::uint64_t media = track.media.duration;
  if (track.edits.empty()) return media;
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

// The longest the track may last in a movie, in seconds: its edits, empty ones included, none
// of which plays past the end of the media.
long double Most_seconds(const Track& track, std::uint32_t movie_timescale) {
  const long double rate = track.media.timescale;
  long double empty = 0;
  for (const Edit& edit : track.edits) {
    if (edit.media_time < 0 && movie_timescale != 0) {
      empty += static_cast<long double>(edit.duration) / movie_timescale;
    }
  }
  return empty + static_cast<long double>(Edited_samples(track, movie_timescale)) / rate;
}

// A fragmented file's tracks: where their fragments, after the movie box, end.
void Add_fragments(Block_reader& reader, const Box& moov, const Box& mvex,
                   std::vector<Track>& tracks) {
  std::vector<Fragmented_track> fragmented;
  for (const Track& track : tracks) {
    fragmented.push_back({track.id, 0, track.table_duration.value_or(track.media.duration), {}});
  }
  // The tracks' defaults for the durations of their samples.
  Boxes boxes(reader, mvex.body, mvex.end);
  while (const auto trex = boxes.Next()) {
    const std::uint8_t* p = Is(*trex, "trex") ? reader.At(trex->body, 16) : nullptr;
    if (p == nullptr || trex->end - trex->body < 16) continue;
    for (Fragmented_track& track : fragmented) {
      if (track.id == Big_endian_32(p + 4)) track.default_duration = Big_endian_32(p + 12);
    }
  }
  Read_fragment_ends(reader, moov.end, fragmented);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (fragmented[i].end) tracks[i].media.duration = *fragmented[i].end;
  }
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
  std::optional<Box> mvex;
  std::vector<Track> tracks;
  Boxes boxes(reader, moov->body, moov->end);
  while (const auto box = boxes.Next()) {
    if (Is(*box, "mvhd")) {
      movie = Read_timing(reader, *box);
    } else if (Is(*box, "mvex")) {
      mvex = box;
    } else if (Is(*box, "trak") && tracks.size() < kMostTracks) {
      if (auto track = Read_track(reader, *box)) tracks.push_back(std::move(*track));
    }
  }
  const std::uint64_t size = reader.Size();
  const auto fits = [size](std::uint64_t duration, std::uint32_t timescale) {
    return Bytes_can_hold(size, duration, timescale);
  };
  // A media duration that the file's bytes cannot hold is a damaged header's: the sample table
  // counts the samples' durations again.
  for (Track& track : tracks) {
    if (fits(track.media.duration, track.media.timescale)) continue;
    const bool table_fits =
        track.table_duration && fits(*track.table_duration, track.media.timescale);
    track.media.duration = table_fits ? *track.table_duration : 0;
    track.damaged = !table_fits;
    if (track.damaged) track.table_duration.reset();
  }
  // A fragmented file: the movie box holds the first samples at most, the fragments the rest.
  // Its movie header's duration counts only the first; the movie extends header's (mehd), when
  // there is one, counts them all.
  std::optional<std::uint64_t> declared = movie ? std::optional(movie->duration) : std::nullopt;
  if (mvex) {
    Add_fragments(reader, *moov, *mvex, tracks);
    declared.reset();
    if (const auto mehd = Find_box(reader, *mvex, "mehd")) {
      const std::uint8_t* p = reader.At(mehd->body, 12);
      if (p != nullptr && mehd->end - mehd->body >= (p[0] == 1 ? 12u : 8u)) {
        declared = p[0] == 1 ? Big_endian_64(p + 4) : Big_endian_32(p + 4);
      }
    }
  }
  const std::uint32_t movie_timescale = movie ? movie->timescale : 0;

  // The movie's duration is the longest of its tracks', and is believed only where they can
  // play it: a changed byte in its timescale, which the tracks do not share, made a 3-second
  // film last an hour. A track that does not know its length cannot tell.
  const bool movie_believed = [&] {
    if (!declared || *declared == 0 || movie_timescale == 0) return false;
    if (!fits(*declared, movie_timescale)) return false;
    long double longest = 0;
    for (const Track& track : tracks) {
      if (track.media.duration == 0) return true;
      longest = std::max(longest, Most_seconds(track, movie_timescale));
    }
    return static_cast<long double>(*declared) / movie_timescale <= longest + kMovieSlackSeconds;
  }();
  const auto first = [&tracks](const char* handler) -> const Track* {
    for (const Track& track : tracks) {
      if (Is_handled_by(track, handler)) return &track;
    }
    return nullptr;
  };
  const Track* audio = first("soun");
  const Track* video = first("vide");
  const auto played_ms = [movie_timescale, &fits](const Track* track) -> std::int64_t {
    if (track == nullptr || track->damaged) return 0;
    const std::uint64_t samples = Edited_samples(*track, movie_timescale);
    if (!fits(samples, track->media.timescale)) return 0;
    return Samples_to_ms(samples, track->media.timescale);
  };

  // A film lasts what players show: the movie header's duration, its edits included, which
  // runs to the end of its longest track; when the header is not believed or knows none (a
  // fragmented file), its longest track.
  if (video != nullptr) {
    if (movie_believed) return Samples_to_ms(*declared, movie_timescale);
    const std::int64_t longest = std::max(played_ms(audio), played_ms(video));
    if (longest == 0) return std::nullopt;
    return longest;
  }
  // Sound alone: its first audio track, with its edits; a track that does not know its length
  // lasts the movie's.
  if (audio == nullptr || audio->damaged) return std::nullopt;
  if (const std::int64_t ms = played_ms(audio); ms != 0) return ms;
  if (movie_believed) return Samples_to_ms(*declared, movie_timescale);
  return std::nullopt;
}

}  // namespace sorvane
