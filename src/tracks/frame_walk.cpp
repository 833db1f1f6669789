#include "tracks/frame_walk.h"

#include <algorithm>

namespace sorvane {
namespace {

bool Same_stream(const Frame& a, const Frame& b) {
  return a.stream == b.stream;
}

// How the rest of a stream past the walk's budget is sampled: windows spread evenly across it.
constexpr int kSampleWindows = 16;
constexpr std::uint64_t kSampleWindow = std::uint64_t{256} << 10;
// Bytes at the start of a window that may be the tail of a frame begun before it, rather than
// a gap in the stream: more than the longest frame of either format.
constexpr std::uint64_t kLongestFrame = 8192;

}  // namespace

std::optional<Frame> Frame_walk::At(std::uint64_t offset) {
  const std::uint8_t* p = reader_.At(offset, header_bytes_);
  if (p == nullptr || offset >= end_ || header_bytes_ > end_ - offset) return std::nullopt;
  const auto frame = parse_(p);
  if (!frame || frame->bytes < header_bytes_) return std::nullopt;
  return frame;
}

std::uint64_t Frame_walk::Find(std::uint64_t offset, std::uint64_t limit, const Frame* stream,
                               int frames) {
  limit = std::min(limit, end_);
  for (; offset < limit; ++offset) {
    offset = reader_.Find(offset, limit, 0xFF);
    if (offset >= limit) break;
    const auto first = At(offset);
    if (!first || (stream != nullptr && !Same_stream(*first, *stream))) continue;
    std::uint64_t next = offset + first->bytes;
    bool holds = true;
    for (int i = 1; i < frames && holds && next != end_; ++i) {
      const auto follower = At(next);
      holds = follower && Same_stream(*follower, *first);
      if (holds) next += follower->bytes;
    }
    if (holds) return offset;
  }
  return end_;
}

std::uint64_t Frame_walk::Walk(std::uint64_t offset, std::uint64_t stop, const Frame& stream,
                               Tally& tally) {
  while (offset < stop) {
    const auto frame = At(offset);
    if (frame && Same_stream(*frame, stream)) {
      tally.samples += frame->samples;
      tally.one_bitrate =
          tally.one_bitrate && frame->bitrate != 0 && frame->bitrate == stream.bitrate;
      if (frame->bytes > end_ - offset) return end_;
      tally.frame_bytes += frame->bytes;
      offset += frame->bytes;
      continue;
    }
    const std::uint64_t next = std::min(Find(offset + 1, stop, &stream, 2), stop);
    tally.gap_bytes += next - offset;
    offset = next;
  }
  return offset;
}

std::uint64_t Frame_walk::Count_samples(std::uint64_t offset, const Frame& stream) {
  Tally tally;
  const std::uint64_t stop = end_ - offset > kWalkBudget ? offset + kWalkBudget : end_;
  offset = Walk(offset, stop, stream, tally);
  if (offset >= end_) return tally.samples;
  return tally.samples + Estimate_rest(offset, stream, tally);
}

std::uint64_t Frame_walk::Estimate_rest(std::uint64_t offset, const Frame& stream,
                                        const Tally& walked) {
  const std::uint64_t rest = end_ - offset;
  Tally sampled;
  for (int i = 0; i < kSampleWindows; ++i) {
    const std::uint64_t from = offset + rest / kSampleWindows * static_cast<std::uint64_t>(i);
    const std::uint64_t to = std::min(from + kSampleWindow, end_);
    const std::uint64_t first = std::min(Find(from, to, &stream, 2), to);
    if (first - from > kLongestFrame) sampled.gap_bytes += first - from;
    if (first >= to) continue;
    // The frame that crosses the window's end counts whole, its bytes as well as its samples.
    Tally window;
    Walk(first, to, stream, window);
    sampled.samples += window.samples;
    sampled.frame_bytes += window.frame_bytes;
    sampled.gap_bytes += window.gap_bytes;
    sampled.one_bitrate = sampled.one_bitrate && window.one_bitrate;
  }
  if (sampled.frame_bytes == 0) return 0;
  const auto rest_bytes = static_cast<double>(rest);
  if (walked.one_bitrate && sampled.one_bitrate && walked.gap_bytes == 0 &&
      sampled.gap_bytes == 0 && stream.bitrate != 0) {
    // One bit rate throughout: the encoder kept the frames' bytes to the rate exactly.
    return static_cast<std::uint64_t>(rest_bytes * 8 * stream.sample_rate / stream.bitrate);
  }
  const double covered = static_cast<double>(sampled.frame_bytes) /
                         static_cast<double>(sampled.frame_bytes + sampled.gap_bytes);
  return static_cast<std::uint64_t>(rest_bytes * covered * static_cast<double>(sampled.samples) /
                                    static_cast<double>(sampled.frame_bytes));
}

}  // namespace sorvane
