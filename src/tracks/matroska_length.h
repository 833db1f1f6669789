#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an EBML document: a Matroska or WebM file.
bool Is_matroska(Byte_source& source);

// The playing time of a Matroska or WebM file in milliseconds, as players show it: the
// segment's Duration times its TimestampScale. Where the Duration is missing (a file written
// live) or the file ends before its segment does (cut short), the end of the last block: the
// last cluster, found near the end of the file, its timestamp plus the latest of its blocks'
// timestamps and durations (the block's own, its track's default, or else the gap between the
// track's last two blocks). Nothing when neither can be found.
std::optional<std::int64_t> Matroska_length_ms(Byte_source& source);

}  // namespace sorvane
