#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin as an ISO media file (MP4, M4A, QuickTime): a file-type box, or
// one of the boxes an old QuickTime file begins with.
bool Is_mp4(Byte_source& source);

// The playing time of an ISO media file in milliseconds. A film (a file with a video track)
// lasts its movie header's duration, as players show it, where its tracks can play that long;
// an audio file lasts its first audio track (AAC, ALAC or any other codec): its media duration,
// or, with an edit list, the parts of the media that the edits play (an AAC encoder's priming
// samples left out). A film whose movie header knows no duration, or one its tracks cannot
// play, is timed by the longer of its first audio and video tracks. A fragmented file's tracks
// run on through its fragments. Nothing without a movie box or without an audio or video track.
std::optional<std::int64_t> Mp4_length_ms(Byte_source& source);

}  // namespace sorvane
