#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an ISO media file (MP4, M4A, QuickTime): a file-type box, or
// one of the boxes an old QuickTime file begins with.
bool Is_mp4(Byte_source& source);

// The playing time of the first audio track of an ISO media file (AAC, ALAC or any other
// codec) in milliseconds: its media duration, or, with an edit list, the parts of the media
// that the edits play (an AAC encoder's priming samples left out). Nothing without a movie box
// or without an audio track.
std::optional<std::int64_t> Mp4_length_ms(Byte_source& source);

}  // namespace sorvane
