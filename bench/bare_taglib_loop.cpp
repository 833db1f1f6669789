/*
 * Measures one track per call through a short-lived TagLib FileRef.
 */
#include "bare_taglib_loop.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

namespace sorvane::bench {

std::optional<std::int64_t> Bare_taglib_length_ms(const std::string& path) {
  const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  // An empty result adds 0 to the calling loop's total, yet the track still counts.
  if (file.isNull() || file.audioProperties() == nullptr) return std::nullopt;
  return file.audioProperties()->lengthInMilliseconds();
}

}  // namespace sorvane::bench
