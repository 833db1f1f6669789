#include "tracks/flac_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tracks/block_reader.h"
#include "tracks/flac_frame.h"
#include "tracks/samples.h"
#include "tracks/tags.h"

namespace sorvane {
namespace {

constexpr std::uint8_t kStreamInfo = 0;
// More metadata blocks than any tagger writes: a file of empty ones ends the walk here.
constexpr int kMostBlocks = 1024;
// How much of the end of the file is searched for the last frame: two of the longest frames
// STREAMINFO tells of, within these bounds.
constexpr std::uint64_t kLeastTail = 16 << 10;
constexpr std::uint64_t kMostTail = 1 << 20;
constexpr std::uint64_t kUnknownFrameTail = 256 << 10;
// Candidate frame headers tried from the end: beyond these the tail is not a FLAC stream's.
constexpr int kMostCandidates = 8;

// The sample after the last frame that ends whole in `tail` (the bytes before `end` of the
// audio), each frame checked by the CRC-16 at its end.
std::optional<std::uint64_t> Last_frame_end(std::span<const std::uint8_t> tail,
                                            const Flac_stream_info& info) {
  std::vector<std::pair<std::size_t, Flac_frame_header>> candidates;
  for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
    const void* hit = std::memchr(tail.data() + i, 0xFF, tail.size() - i);
    if (hit == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - tail.data());
    if (const auto header = Parse_flac_frame_header(tail.data() + i, tail.size() - i, info)) {
      candidates.emplace_back(i, *header);
    }
  }
  int tried = 0;
  for (auto c = candidates.rbegin(); c != candidates.rend() && tried < kMostCandidates;
       ++c, ++tried) {
    // The frame ends where a later header or the audio begins, with its CRC-16.
    const std::size_t start = c->first;
    std::uint16_t crc = 0;
    std::size_t summed = start;
    auto next = c.base();
    for (;;) {
      const std::size_t end = next == candidates.end() ? tail.size() : next->first;
      if (end >= start + c->second.bytes + 2) {
        crc = Flac_crc16(tail.data() + summed, end - 2 - summed, crc);
        summed = end - 2;
        if (crc == ((tail[end - 2] << 8) | tail[end - 1])) {
          return c->second.first_sample + c->second.block;
        }
      }
      if (next == candidates.end()) break;
      ++next;
    }
  }
  return std::nullopt;
}

}  // namespace

bool Is_flac(Byte_source& source) {
  std::array<std::uint8_t, 4> head{};
  return Read_exact(source, 0, head) && std::memcmp(head.data(), "fLaC", 4) == 0;
}

std::optional<std::int64_t> Flac_length_ms(Byte_source& source) {
  if (!Is_flac(source)) return std::nullopt;
  Block_reader reader(source);
  std::optional<Flac_stream_info> info;
  std::uint64_t offset = 4;
  bool last = false;
  for (int blocks = 0; !last && blocks < kMostBlocks; ++blocks) {
    const std::uint8_t* header = reader.At(offset, 4);
    if (header == nullptr) return std::nullopt;
    last = (header[0] & 0x80) != 0;
    const std::uint32_t length =
        (std::uint32_t{header[1]} << 16) | (std::uint32_t{header[2]} << 8) | header[3];
    if ((header[0] & 0x7F) == kStreamInfo && length >= 34) {
      if (const std::uint8_t* body = reader.At(offset + 4, 34)) {
        info = Parse_flac_stream_info(body);
      }
    }
    offset += 4 + std::uint64_t{length};
  }
  if (!info || info->sample_rate == 0 || offset >= reader.Size()) return std::nullopt;

  const std::uint64_t end = Trailing_tags_start(reader, offset);
  const std::uint64_t tail_bytes =
      info->max_frame_bytes != 0
          ? std::clamp<std::uint64_t>(2 * std::uint64_t{info->max_frame_bytes} + 64, kLeastTail,
                                      kMostTail)
          : kUnknownFrameTail;
  const std::uint64_t tail_start = end - std::min(end - offset, tail_bytes);
  const Byte_range tail(source, tail_start, end);
  const auto last_end = Last_frame_end(tail.Bytes(), *info);

  std::uint64_t samples = info->total_samples;
  if (last_end && (samples == 0 || *last_end < samples)) samples = *last_end;
  if (samples == 0 || !Bytes_can_hold_samples(end - offset, samples, Most_flac_samples_per_byte)) {
    return std::nullopt;
  }
  return Samples_to_ms(samples, info->sample_rate);
}

}  // namespace sorvane
