#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvane {

// The block sizes of a Vorbis stream's modes, read from its setup header without decoding its
// codebooks: the modes lie at the header's end, found by reading it backwards from the framing
// bit. Each entry says whether the mode uses the long block.
std::optional<std::vector<bool>> Vorbis_long_block_modes(const std::vector<std::uint8_t>& setup);

// The mode of an audio packet from its first bytes, or nothing for a header packet.
std::optional<std::size_t> Vorbis_packet_mode(const std::vector<std::uint8_t>& packet,
                                              std::size_t mode_count);

}  // namespace sorvane
