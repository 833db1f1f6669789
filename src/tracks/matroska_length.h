#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an EBML document: a Matroska or WebM file.
bool Is_matroska(Byte_source& source);

// The playing time of a Matroska or WebM file in milliseconds. A film (a file with a video
// track) lasts what players show: the segment's Duration times its TimestampScale. Where the
// Duration is missing (a file written live), where the file ends before its segment does (cut
// short), and for sound alone, the end of the last block counts, when it is shorter: the last
// cluster, found near the end of the file, its timestamp plus the latest of its blocks'
// timestamps and durations (the block's own, its track's default, or else the gap between the
// track's last two blocks), less the padding the encoder discards from it. Nothing when
// neither can be found.
std::optional<std::int64_t> Matroska_length_ms(Byte_source& source);

}  // namespace sorvane
