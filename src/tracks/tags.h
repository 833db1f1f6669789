#pragma once

#include <cstdint>

#include "tracks/block_reader.h"

namespace sorvane {

// Where the audio starts: after every ID3v2 tag in front, read by its 10-byte header only. Any
// format may carry them; players step over them before telling the format.
std::uint64_t Id3v2_end(Block_reader& reader);

// Where the audio ends: before an ID3v1 tag and an APE tag at the end of the file, never before
// `start`.
std::uint64_t Trailing_tags_start(Block_reader& reader, std::uint64_t start);

}  // namespace sorvane
