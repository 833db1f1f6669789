#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "tracks/block_reader.h"

namespace sorvane {

// One frame of a stream without a container (MPEG audio, ADTS AAC), as its header tells it.
// Such frames begin with a sync of eleven or more bits set.
struct Frame {
  std::uint32_t bytes = 0;    // the whole frame, header included
  std::uint32_t samples = 0;  // per channel
  std::uint32_t sample_rate = 0;
  std::uint32_t stream = 0;  // what stays the same from frame to frame of one stream
};

// Reads the header at `p` (at least the walk's header size, starting with 0xFF).
using Frame_parser = std::optional<Frame> (*)(const std::uint8_t* p);

// Walks the frames of a stream by their headers, reading the file in large blocks and looking
// for a sync byte with memchr, so that junk or zeros between frames cost no more than reading
// them. A walk reads at most kWalkBudget bytes of the stream; past that the rest is timed by the
// samples per byte of the frames read and by windows sampled across it, which tell how much of
// the rest frames cover: a huge file, whatever it holds, is timed in a bounded number of reads.
class Frame_walk {
 public:
  static constexpr std::uint64_t kWalkBudget = std::uint64_t{32} << 20;

  Frame_walk(Block_reader& reader, std::uint64_t end, Frame_parser parse, std::size_t header_bytes)
      : reader_(reader), end_(end), parse_(parse), header_bytes_(header_bytes) {}

  std::uint64_t End() const { return end_; }

  std::optional<Frame> At(std::uint64_t offset);

  // The offset of the first frame from `offset` on, before `limit`, that is followed by
  // `frames` - 1 more of its stream (or by the end of the stream); End() when there is none.
  std::uint64_t Find(std::uint64_t offset, std::uint64_t limit, const Frame* stream, int frames);

  // The samples of the stream's frames from `offset` to the end. Junk between frames is stepped
  // over up to the next confirmed frame, as a player resynchronises; a frame cut short by the
  // end of the file still counts whole, as it still plays.
  std::uint64_t Count_samples(std::uint64_t offset, const Frame& stream);

 private:
  struct Tally {
    std::uint64_t samples = 0;
    std::uint64_t frame_bytes = 0;  // bytes spanned by whole frames
    std::uint64_t gap_bytes = 0;    // bytes stepped over between frames
  };

  // Where the next candidate lies after the one at `p` failed.
  const std::uint8_t* Past_run_of_ones(const std::uint8_t* p, const std::uint8_t* end) const;
  // Whether `frames` - 1 frames of `first`'s stream follow the one at `offset`, or the stream
  // ends first.
  bool Followed(std::uint64_t offset, const Frame& first, int frames);
  // Walks from `offset` until `stop`; returns where it stopped.
  std::uint64_t Walk(std::uint64_t offset, std::uint64_t stop, const Frame& stream, Tally& tally);
  std::uint64_t Estimate_rest(std::uint64_t offset, const Frame& stream, const Tally& walked);

  static constexpr int kMostFalseSyncs = 1 << 16;

  Block_reader& reader_;
  std::uint64_t end_;
  int false_syncs_left_ = kMostFalseSyncs;
  Frame_parser parse_;
  std::size_t header_bytes_;
};

}  // namespace sorvane
