#include "tracks/adts_length.h"

#include <algorithm>
#include <array>

#include "tracks/block_reader.h"
#include "tracks/frame_walk.h"
#include "tracks/samples.h"
#include "tracks/tags.h"

namespace sorvane {
namespace {

constexpr std::size_t kHeaderBytes = 7;
// How far past the tags a stream's first frame is looked for, and how many frames must follow
// one another before a sync is believed, as for MPEG audio.
constexpr std::uint64_t kSyncSearchLimit = 1 << 20;
constexpr int kFramesToConfirm = 4;

std::optional<Frame> Parse_adts(const std::uint8_t* p) {
  static constexpr std::array<std::uint32_t, 13> kRates{
      96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
  // The 12-bit sync, then the layer, always 0.
  if (p[0] != 0xFF || (p[1] & 0xF6) != 0xF0) return std::nullopt;
  const unsigned rate_index = (p[2] >> 2) & 0x0F;
  if (rate_index >= kRates.size()) return std::nullopt;
  const unsigned profile = p[2] >> 6;
  const unsigned channels = ((p[2] & 1u) << 2) | (p[3] >> 6);
  const std::uint32_t bytes = ((p[3] & 3u) << 11) | (std::uint32_t{p[4]} << 3) | (p[5] >> 5);
  const bool crc = (p[1] & 1) == 0;
  if (bytes < kHeaderBytes + (crc ? 2 : 0)) return std::nullopt;
  const std::uint32_t blocks = (p[6] & 3u) + 1;
  // Frames of one stream keep their profile, rate and channel layout.
  const std::uint32_t stream = 0xADu << 24 | profile << 8 | rate_index << 4 | channels;
  return Frame{bytes, blocks * 1024, kRates[rate_index], stream};
}

}  // namespace

std::optional<std::int64_t> Adts_length_ms(Byte_source& source) {
  Block_reader reader(source);
  const std::uint64_t start = Id3v2_end(reader);
  if (start >= reader.Size()) return std::nullopt;
  Frame_walk walk(reader, Trailing_tags_start(reader, start), Parse_adts, kHeaderBytes);
  const std::uint64_t limit = std::min(walk.End(), start + kSyncSearchLimit);
  const std::uint64_t first = walk.Find(start, limit, nullptr, kFramesToConfirm);
  if (first >= walk.End()) return std::nullopt;
  const Frame stream = *walk.At(first);
  const std::uint64_t samples = walk.Count_samples(first, stream);
  if (samples == 0) return std::nullopt;
  return Samples_to_ms(samples, stream.sample_rate);
}

}  // namespace sorvane
