#include "tracks/track_length_reader.h"

#include <algorithm>
#include <cstring>

#include "tracks/adts_length.h"
#include "tracks/aiff_length.h"
#include "tracks/asf_length.h"
#include "tracks/avi_length.h"
#include "tracks/block_reader.h"
#include "tracks/flac_length.h"
#include "tracks/matroska_length.h"
#include "tracks/mp3_length.h"
#include "tracks/mp4_length.h"
#include "tracks/ogg_length.h"
#include "tracks/samples.h"
#include "tracks/tags.h"
#include "tracks/wav_length.h"

namespace sorvane {
namespace {

// The first block of a source, read once: telling the format and reading the headers go back
// to the start of the file many times, and look at these bytes where they are.
class Head_cached_source final : public Byte_source {
 public:
  explicit Head_cached_source(Byte_source& source) : source_(source) {
    const auto wanted = std::min<std::uint64_t>(source.Size(), Block_reader::kBlock);
    head_ = source.Read_at(0, std::span(block_.Data(), static_cast<std::size_t>(wanted)));
  }

  std::uint64_t Size() const override { return source_.Size(); }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= head_) return source_.Read_at(offset, out);
    const auto cached = std::min<std::size_t>(out.size(), head_ - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), block_.Data() + offset, cached);
    if (cached == out.size()) return cached;
    return cached + source_.Read_at(offset + cached, out.subspan(cached));
  }
  std::span<const std::uint8_t> In_memory(std::uint64_t offset) override {
    if (offset >= head_) return source_.In_memory(offset);
    return {block_.Data() + offset, head_ - static_cast<std::size_t>(offset)};
  }

 private:
  Byte_source& source_;
  Pooled_block block_;
  std::size_t head_ = 0;
};

// What a reader made of a file, and whether its time is held to the least rate of any codec:
// the readers that take a codec's frames apart hold it to that codec's leanest frames
// themselves, which for silence in long blocks (FLAC's 65,535 samples, Vorbis's 8,192) may
// carry less.
struct Reading {
  std::optional<std::int64_t> ms;
  bool held_to_least_rate = true;
};

Reading Read(Byte_source& source) {
  if (Is_wav(source)) return {Wav_length_ms(source)};
  if (Is_avi(source)) return {Avi_length_ms(source)};
  if (Is_asf(source)) return {Asf_length_ms(source)};
  if (Is_flac(source)) return {Flac_length_ms(source), false};
  if (Is_ogg(source)) return {Ogg_length_ms(source), false};
  if (Is_mp4(source)) return {Mp4_length_ms(source)};
  if (Is_aiff(source)) return {Aiff_length_ms(source)};
  if (Is_matroska(source)) return {Matroska_length_ms(source)};
  // MPEG audio and ADTS AAC have no magic of their own; their readers believe only a run of
  // frames.
  if (const auto mp3 = Mp3_length_ms(source)) return {mp3, false};
  return {Adts_length_ms(source), false};
}

}  // namespace

std::optional<std::int64_t> Track_length_ms(Byte_source& file) {
  if (file.Size() == 0) return std::nullopt;
  Head_cached_source cached(file);
  // Players step over ID3v2 tags in front of any format before telling it.
  Block_reader reader(cached);
  Offset_byte_source source(cached, Id3v2_end(reader));
  const Reading reading = Read(source);
  // Under a millisecond, nothing that a listener hears: a header and a few bytes of sound.
  if (!reading.ms || *reading.ms <= 0) return std::nullopt;
  // A time that the file's bytes cannot carry is a damaged header's, whatever the reader.
  if (reading.held_to_least_rate && !Bytes_can_hold_ms(source.Size(), *reading.ms)) {
    return std::nullopt;
  }
  return reading.ms;
}

}  // namespace sorvane
