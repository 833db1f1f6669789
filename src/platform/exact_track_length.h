#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "listing/track_length.h"
#include "platform/byte_source.h"

namespace sorvane {

// The playing time of a WAV, MP3 or WMA track, read from the file's own headers and frames,
// to the millisecond a gapless player plays. The format is told by the content, not the name.
class Exact_track_length_probe final : public Track_length_probe {
 public:
  std::optional<std::int64_t> Length_ms(const std::string& path) override;
};

// The playing time of the track in `source`, whatever its format; nothing when it holds no
// audio that can be measured.
std::optional<std::int64_t> Track_length_ms(Byte_source& source);

}  // namespace sorvane
