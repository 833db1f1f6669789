#pragma once

#include <cstdint>
#include <optional>

#include "tracks/byte_source.h"

namespace sorvane {

// True when the bytes begin with an Ogg page.
bool Is_ogg(Byte_source& source);

// The playing time of the first audio stream of an Ogg file (Vorbis, Opus or FLAC) in
// milliseconds: the granule of its last whole page, less where its first audio page says the
// stream began (a stream cut from a longer one starts past 0), less Opus's pre-skip. Nothing
// without such a stream or without its last page near the end of the file.
std::optional<std::int64_t> Ogg_length_ms(Byte_source& source);

}  // namespace sorvane
