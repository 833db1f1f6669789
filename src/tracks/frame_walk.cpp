#include "tracks/frame_walk.h"

#include <algorithm>
#include <cstring>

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

const std::uint8_t* Frame_walk::Past_run_of_ones(const std::uint8_t* p,
                                                 const std::uint8_t* end) const {
  // A header of all ones is no header, and no more is any at the following bytes while the run
  // of ones lasts: a file of 0xFF bytes is passed over at memory speed, not one parse a byte.
  const std::uint8_t* q = p;
  while (q < end && *q == 0xFF) ++q;
  const auto run = static_cast<std::size_t>(q - p);
  return run > header_bytes_ ? q - header_bytes_ + 1 : p + 1;
}

bool Frame_walk::Followed(std::uint64_t offset, const Frame& first, int frames) {
  std::uint64_t next = offset + first.bytes;
  for (int i = 1; i < frames && next != end_; ++i) {
    const auto follower = At(next);
    if (!follower || !Same_stream(*follower, first)) return false;
    next += follower->bytes;
  }
  return true;
}

std::uint64_t Frame_walk::Find(std::uint64_t offset, std::uint64_t limit, const Frame* stream,
                               int frames) {
  limit = std::min(limit, end_);
  while (offset < limit && false_syncs_left_ > 0) {
    // Candidates are tried straight in the loaded block; one whose header crosses the block's
    // end, or whose followers must be read, moves the block.
    const auto bytes = reader_.From(offset);
    if (bytes.empty()) break;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), limit - offset));
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + count;
    std::uint64_t resume = offset + count;
    while (p < end && (p = static_cast<const std::uint8_t*>(
                           std::memchr(p, 0xFF, static_cast<std::size_t>(end - p)))) != nullptr) {
      const std::uint64_t at = offset + static_cast<std::uint64_t>(p - bytes.data());
      if (static_cast<std::size_t>(bytes.data() + bytes.size() - p) < header_bytes_) {
        resume = at;  // read again from here, with the header whole in the block
        if (at + header_bytes_ > end_) return end_;
        break;
      }
      // Every frame begins with an 11-bit sync: most junk fails on its second byte.
      const auto frame = (p[1] & 0xE0) == 0xE0 ? parse_(p) : std::nullopt;
      if (frame && frame->bytes >= header_bytes_ && at + header_bytes_ <= end_ &&
          (stream == nullptr || Same_stream(*frame, *stream))) {
        if (Followed(at, *frame, frames)) return at;
        // Junk made of headers that lead nowhere is given up on past a number no real stream
        // comes near, rather than followed header by header through the whole budget.
        if (--false_syncs_left_ == 0) return end_;
        resume = at + 1;  // the block may have moved
        break;
      }
      p = Past_run_of_ones(p, end);
    }
    if (resume == offset) {
      // A header that crosses the end of the source, or of a block that starts at it.
      const auto frame = At(offset);
      if (frame && (stream == nullptr || Same_stream(*frame, *stream)) &&
          Followed(offset, *frame, frames)) {
        return offset;
      }
      resume = offset + 1;
    }
    offset = resume;
  }
  return end_;
}

std::uint64_t Frame_walk::Walk(std::uint64_t offset, std::uint64_t stop, const Frame& stream,
                               Tally& tally) {
  while (offset < stop) {
    const auto frame = At(offset);
    if (frame && Same_stream(*frame, stream)) {
      tally.samples += frame->samples;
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
  false_syncs_left_ = kMostFalseSyncs;
  Tally sampled;
  for (int i = 0; i < kSampleWindows; ++i) {
    const std::uint64_t from = offset + rest / kSampleWindows * static_cast<std::uint64_t>(i);
    const std::uint64_t to = std::min(from + kSampleWindow, end_);
    const std::uint64_t first = std::min(Find(from, to, &stream, 2), to);
    if (first - from > kLongestFrame) sampled.gap_bytes += first - from;
    if (first >= to) continue;
    // The frame that crosses the window's end counts whole, its bytes as well as its samples.
    Walk(first, to, stream, sampled);
  }
  if (sampled.frame_bytes == 0) return 0;
  // The samples a byte of frames holds, from all the frames read (over a constant bit rate,
  // exact to a few parts in a hundred million), times the bytes of the rest that frames cover.
  const double per_byte = static_cast<double>(walked.samples + sampled.samples) /
                          static_cast<double>(walked.frame_bytes + sampled.frame_bytes);
  const double covered = static_cast<double>(sampled.frame_bytes) /
                         static_cast<double>(sampled.frame_bytes + sampled.gap_bytes);
  return static_cast<std::uint64_t>(static_cast<double>(rest) * covered * per_byte);
}

}  // namespace sorvane
