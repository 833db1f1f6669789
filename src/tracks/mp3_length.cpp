#include "tracks/mp3_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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

bool Same_stream(const Frame_header& a, const Frame_header& b) {
  return a.version == b.version && a.layer == b.layer && a.sample_rate == b.sample_rate;
}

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

// A window onto the stream, refilled in large pieces, so that walking thousands of frame
// headers costs a few reads instead of one per frame.
class Window {
 public:
  Window(Byte_source& source, std::uint64_t end) : source_(source), end_(end), buffer_(1 << 16) {}

  // The `count` bytes at `offset` (count at most the window's size), or null when they reach
  // past the end of the stream.
  const std::uint8_t* At(std::uint64_t offset, std::size_t count) {
    if (offset > end_ || count > end_ - offset || count > buffer_.size()) return nullptr;
    if (offset < start_ || offset + count > start_ + filled_) {
      // A little of what lies behind stays in the window: a sync search looks a few frames
      // ahead and then comes back to the byte after the one it tried.
      start_ = offset - std::min<std::uint64_t>(offset, kLookBehind);
      const auto wanted = std::min<std::uint64_t>(buffer_.size(), end_ - start_);
      filled_ = source_.Read_at(start_, std::span(buffer_.data(), wanted));
      if (offset + count > start_ + filled_) return nullptr;
    }
    return buffer_.data() + (offset - start_);
  }

  std::uint64_t End() const { return end_; }

 private:
  static constexpr std::uint64_t kLookBehind = 8192;

  Byte_source& source_;
  std::uint64_t end_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
};

std::optional<Frame_header> Header_at(Window& window, std::uint64_t offset) {
  const std::uint8_t* p = window.At(offset, 4);
  if (p == nullptr) return std::nullopt;
  return Parse_header(p);
}

// True when `frames` frames of the same stream follow one another from `offset`, or the chain
// ends exactly at the end of the stream.
bool Chain_holds(Window& window, std::uint64_t offset, const Frame_header& first, int frames) {
  std::uint64_t next = offset + first.bytes;
  for (int i = 1; i < frames; ++i) {
    if (next == window.End()) return true;
    const auto header = Header_at(window, next);
    if (!header || !Same_stream(*header, first)) return false;
    next += header->bytes;
  }
  return true;
}

// The offset of the next frame from `offset` on that its followers confirm, or the end.
std::uint64_t Find_frame(Window& window, std::uint64_t offset, std::uint64_t limit,
                         const Frame_header* stream, int frames) {
  for (; offset < limit; ++offset) {
    const std::uint8_t* p = window.At(offset, 4);
    if (p == nullptr) break;
    if (p[0] != 0xFF) continue;
    const auto header = Parse_header(p);
    if (!header || (stream != nullptr && !Same_stream(*header, *stream))) continue;
    if (Chain_holds(window, offset, *header, frames)) return offset;
  }
  return window.End();
}

// Where the audio starts: after every ID3v2 tag, read by its 10-byte header only.
std::uint64_t Skip_id3v2_tags(Byte_source& source) {
  std::uint64_t offset = 0;
  std::array<std::uint8_t, 10> head{};
  while (Read_exact(source, offset, head) && std::memcmp(head.data(), "ID3", 3) == 0 &&
         head[3] != 0xFF && head[4] != 0xFF &&
         ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
    const std::uint64_t size = (std::uint64_t{head[6]} << 21) | (std::uint64_t{head[7]} << 14) |
                               (std::uint64_t{head[8]} << 7) | head[9];
    const bool footer = (head[5] & 0x10) != 0;
    offset += 10 + size + (footer ? 10 : 0);
  }
  return offset;
}

// Where the audio ends: before an ID3v1 tag and an APE tag at the end of the file.
std::uint64_t Audio_end(Byte_source& source, std::uint64_t start) {
  std::uint64_t end = source.Size();
  std::array<std::uint8_t, 3> id3v1{};
  if (end >= start + 128 && Read_exact(source, end - 128, id3v1) &&
      std::memcmp(id3v1.data(), "TAG", 3) == 0) {
    end -= 128;
  }
  std::array<std::uint8_t, 32> ape{};
  if (end >= start + 32 && Read_exact(source, end - 32, ape) &&
      std::memcmp(ape.data(), "APETAGEX", 8) == 0) {
    const std::uint64_t has_header = (Little_endian_32(ape.data() + 20) & 0x80000000u) ? 32 : 0;
    const std::uint64_t size = Little_endian_32(ape.data() + 12) + has_header;
    if (size >= 32 && size <= end - start) end -= size;
  }
  return end;
}

// What a Xing, Info or VBRI header in the stream's first frame says.
struct Stream_header {
  std::optional<std::uint64_t> frames;
  std::optional<std::uint64_t> bytes;
  bool lame = false;
  std::int64_t delay = 0;
  std::int64_t padding = 0;
};

std::optional<Stream_header> Read_xing(Window& window, std::uint64_t frame,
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

std::optional<Stream_header> Read_vbri(Window& window, std::uint64_t frame) {
  const std::uint8_t* p = window.At(frame + 4 + 32, 18);
  if (p == nullptr || std::memcmp(p, "VBRI", 4) != 0 || Big_endian_16(p + 4) != 1) {
    return std::nullopt;
  }
  Stream_header result;
  result.bytes = Big_endian_32(p + 10);
  result.frames = Big_endian_32(p + 14);
  return result;
}

// The number of whole frames of the stream from `offset` to the end; junk between frames is
// stepped over up to the next confirmed frame, as a player resynchronises.
std::uint64_t Count_frames(Window& window, std::uint64_t offset, const Frame_header& stream) {
  std::uint64_t frames = 0;
  while (offset < window.End()) {
    const auto header = Header_at(window, offset);
    if (header && Same_stream(*header, stream)) {
      ++frames;  // a frame cut short by the end of the file still plays, as a whole frame
      if (header->bytes > window.End() - offset) break;
      offset += header->bytes;
      continue;
    }
    offset = Find_frame(window, offset + 1, window.End(), &stream, 2);
  }
  return frames;
}

}  // namespace

std::optional<std::int64_t> Mp3_length_ms(Byte_source& source) {
  const std::uint64_t start = Skip_id3v2_tags(source);
  if (start >= source.Size()) return std::nullopt;
  Window window(source, Audio_end(source, start));
  const std::uint64_t limit = std::min(window.End(), start + kSyncSearchLimit);
  const std::uint64_t first = Find_frame(window, start, limit, nullptr, kFramesToConfirm);
  if (first >= window.End()) return std::nullopt;
  const Frame_header stream = *Header_at(window, first);

  std::optional<Stream_header> tag;
  if (stream.layer == 3) {
    tag = Read_xing(window, first, stream);
    if (!tag) tag = Read_vbri(window, first);
  }
  const std::uint64_t available = window.End() - first;
  const auto spf = static_cast<std::int64_t>(stream.samples);

  std::int64_t samples = 0;
  if (tag && tag->frames && *tag->frames > 0 && (!tag->bytes || *tag->bytes <= available)) {
    samples = static_cast<std::int64_t>(*tag->frames) * spf - tag->delay - tag->padding;
  } else {
    // No header, or one that claims more bytes than the file holds: count what is there.
    const std::uint64_t audio = tag ? first + stream.bytes : first;
    const auto frames = static_cast<std::int64_t>(Count_frames(window, audio, stream));
    samples = frames * spf;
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
