#include "tracks/mp3_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/frame_walk.h"
#include "tracks/tags.h"

namespace sorvane {
namespace {

// The delay of an MPEG layer III decoder, in samples; a LAME tag's counts leave it out.
constexpr std::int64_t kDecoderDelay = 529;
// How far past the tags a stream's first frame is looked for.
constexpr std::uint64_t kSyncSearchLimit = 1 << 20;
// Frames that must follow one another before a sync is believed.
constexpr int kFramesToConfirm = 4;

enum class Mpeg { v1, v2, v2_5 };

struct Frame_header {
  Mpeg version;
  int layer;
  int sample_rate;
  int samples;
  std::uint32_t bytes;
  int side_info_bytes;
};

std::optional<Frame_header> Parse_header(const std::uint8_t* p) {
  static constexpr std::array<std::array<int, 16>, 5> kBitrates{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // v1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // v1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // v1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // v2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // v2 II, III
  }};
  static constexpr std::array<int, 3> kRates{44100, 48000, 32000};

  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version_bits = (p[1] >> 3) & 3;
  const int layer_bits = (p[1] >> 1) & 3;
  const int bitrate_index = p[2] >> 4;
  const int rate_index = (p[2] >> 2) & 3;
  if (version_bits == 1 || layer_bits == 0 || rate_index == 3) return std::nullopt;
  // Free-format streams (index 0) carry no frame length in their headers.
  if (bitrate_index == 0 || bitrate_index == 15) return std::nullopt;

  Frame_header header{};
  header.version = version_bits == 3 ? Mpeg::v1 : version_bits == 2 ? Mpeg::v2 : Mpeg::v2_5;
  header.layer = 4 - layer_bits;
  const int divisor = header.version == Mpeg::v1 ? 1 : header.version == Mpeg::v2 ? 2 : 4;
  header.sample_rate = kRates[static_cast<std::size_t>(rate_index)] / divisor;
  const bool v1 = header.version == Mpeg::v1;
  const int table = v1 ? header.layer - 1 : (header.layer == 1 ? 3 : 4);
  const std::int64_t bitrate =
      std::int64_t{
          kBitrates[static_cast<std::size_t>(table)][static_cast<std::size_t>(bitrate_index)]} *
      1000;
  const int padding = (p[2] >> 1) & 1;
  if (header.layer == 1) {
    header.samples = 384;
    header.bytes = static_cast<std::uint32_t>((12 * bitrate / header.sample_rate + padding) * 4);
  } else {
    const bool half = header.layer == 3 && !v1;
    header.samples = half ? 576 : 1152;
    header.bytes =
        static_cast<std::uint32_t>((half ? 72 : 144) * bitrate / header.sample_rate + padding);
  }
  const bool mono = (p[3] >> 6) == 3;
  header.side_info_bytes = v1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return header;
}

// The bytes of the smallest frame that the stream of `first` can hold: its version, layer and
// rate at their lowest bit rate, without padding. A variable bit rate stream's frames are never
// smaller.
std::uint32_t Smallest_frame_bytes(const std::uint8_t* first) {
  std::array<std::uint8_t, 4> lowest{first[0], first[1], first[2], first[3]};
  lowest[2] = static_cast<std::uint8_t>(0x10 | (first[2] & 0x0D));
  return Parse_header(lowest.data())->bytes;
}

std::optional<Frame> Parse_frame(const std::uint8_t* p) {
  const auto header = Parse_header(p);
  if (!header) return std::nullopt;
  // Frames of one stream keep their version, layer and rate.
  const auto stream = static_cast<std::uint32_t>(static_cast<int>(header->version) << 24 |
                                                 header->layer << 20 | header->sample_rate);
  return Frame{header->bytes, static_cast<std::uint32_t>(header->samples),
               static_cast<std::uint32_t>(header->sample_rate), stream};
}

// What a Xing, Info or VBRI header in the stream's first frame says.
struct Stream_header {
  std::optional<std::uint64_t> frames;
  std::optional<std::uint64_t> bytes;
  bool lame = false;
  std::int64_t delay = 0;
  std::int64_t padding = 0;
};

std::optional<Stream_header> Read_xing(Block_reader& window, std::uint64_t frame,
                                       const Frame_header& header) {
  std::uint64_t at = frame + 4 + static_cast<std::uint64_t>(header.side_info_bytes);
  const std::uint8_t* p = window.At(at, 8);
  if (p == nullptr || (std::memcmp(p, "Xing", 4) != 0 && std::memcmp(p, "Info", 4) != 0)) {
    return std::nullopt;
  }
  const std::uint32_t flags = Big_endian_32(p + 4);
  at += 8;
  Stream_header result;
  if (flags & 1) {
    if (const std::uint8_t* q = window.At(at, 4)) result.frames = Big_endian_32(q);
    at += 4;
  }
  if (flags & 2) {
    if (const std::uint8_t* q = window.At(at, 4)) result.bytes = Big_endian_32(q);
    at += 4;
  }
  if (flags & 4) at += 100;
  if (flags & 8) at += 4;
  // The LAME extension: the encoder's name, then the delay and padding as two 12-bit counts.
  if (const std::uint8_t* lame = window.At(at, 24)) {
    if (std::memcmp(lame, "LAME", 4) == 0 || std::memcmp(lame, "Lavf", 4) == 0 ||
        std::memcmp(lame, "Lavc", 4) == 0) {
      result.lame = true;
      result.delay = (lame[21] << 4) | (lame[22] >> 4);
      result.padding = ((lame[22] & 0x0F) << 8) | lame[23];
    }
  }
  return result;
}

std::optional<Stream_header> Read_vbri(Block_reader& window, std::uint64_t frame) {
  const std::uint8_t* p = window.At(frame + 4 + 32, 18);
  if (p == nullptr || std::memcmp(p, "VBRI", 4) != 0 || Big_endian_16(p + 4) != 1) {
    return std::nullopt;
  }
  Stream_header result;
  result.bytes = Big_endian_32(p + 10);
  result.frames = Big_endian_32(p + 14);
  return result;
}

}  // namespace

std::optional<std::int64_t> Mp3_length_ms(Byte_source& source) {
  Block_reader reader(source);
  const std::uint64_t start = Id3v2_end(reader);
  if (start >= reader.Size()) return std::nullopt;
  Frame_walk walk(reader, Trailing_tags_start(reader, start), Parse_frame, 4);
  const std::uint64_t limit = std::min(walk.End(), start + kSyncSearchLimit);
  const std::uint64_t first = walk.Find(start, limit, nullptr, kFramesToConfirm);
  if (first >= walk.End()) return std::nullopt;
  const Frame_header stream = *Parse_header(reader.At(first, 4));

  std::optional<Stream_header> tag;
  if (stream.layer == 3) {
    tag = Read_xing(reader, first, stream);
    if (!tag) tag = Read_vbri(reader, first);
  }
  const std::uint64_t available = walk.End() - first;
  const auto spf = static_cast<std::int64_t>(stream.samples);

  // A count of frames that the file's bytes cannot hold, even at the stream's lowest bit rate,
  // is no longer the stream's (one changed byte once turned 3 s into 913,045 minutes).
  const bool frames_fit =
      tag && tag->frames && *tag->frames <= available / Smallest_frame_bytes(reader.At(first, 4));
  std::int64_t samples = 0;
  if (frames_fit && *tag->frames > 0 && (!tag->bytes || *tag->bytes <= available)) {
    samples = static_cast<std::int64_t>(*tag->frames) * spf - tag->delay - tag->padding;
  } else {
    // No header, or one that claims more bytes or frames than the file holds: count what is
    // there.
    const std::uint64_t audio = tag ? first + stream.bytes : first;
    const Frame frame = *Parse_frame(reader.At(first, 4));
    samples = static_cast<std::int64_t>(walk.Count_samples(audio, frame));
    if (tag && tag->lame) {
      // A gapless player skips the delay at the start and, once the stream reaches its end,
      // the padding; a stream cut short loses its end before the padding begins.
      std::int64_t end = samples;
      if (tag->frames) {
        end = std::min(
            end, static_cast<std::int64_t>(*tag->frames) * spf - tag->padding + kDecoderDelay);
      }
      samples = end - tag->delay - kDecoderDelay;
    }
  }
  if (samples <= 0) return std::nullopt;
  return samples * 1000 / stream.sample_rate;
}

}  // namespace sorvane
