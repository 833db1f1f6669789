#include "platform/libraries/taglib_track_length.h"

#include <sys/stat.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tfile.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sorvane {

namespace {

// Whether TagLib picks a file type for this name from its extension. Left to itself, FileRef
// falls back on sniffing the contents when the extension names no type.
bool Has_known_extension(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const TagLib::StringList known = TagLib::FileRef::defaultFileExtensions();
  return std::any_of(known.begin(), known.end(), [&](const TagLib::String& candidate) {
    return candidate.to8Bit() == extension;
  });
}

bool Is_regular_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::int64_t> Taglib_length_ms(const std::string& path) {
  // A FIFO or a device would block the opening or the reading; only regular files are opened.
  if (!Is_regular_file(path) || !Has_known_extension(path)) return std::nullopt;
  try {
    // Read-only: the default stream opens the track for writing when it may.
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return std::nullopt;
    const TagLib::FileRef track(&stream, true, TagLib::AudioProperties::Average);
    if (track.isNull() || !track.file()->isValid()) return std::nullopt;
    const TagLib::AudioProperties* properties = track.audioProperties();
    // TagLib answers 0 ms rather than failing for many files it cannot really read (a text
    // named .mp3, an MP3 named .wav); those report no sample rate.
    if (properties == nullptr || properties->sampleRate() == 0) return std::nullopt;
    return properties->lengthInMilliseconds();
  } catch (...) {
    return std::nullopt;
  }
}

// A folder's tracks, each opened by its path: TagLib cannot tell a failed read from a file that
// is not a track, so both give no length.
class Taglib_track_folder final : public Track_folder {
 public:
  explicit Taglib_track_folder(std::string path) : path_(std::move(path)) {}

  std::optional<std::int64_t> Length_ms(std::string_view name) const override {
    return Taglib_length_ms(path_ + "/" + std::string(name));
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<const Track_folder> Taglib_track_length_probe::Open_folder(
    const std::string& folder) {
  return std::make_unique<Taglib_track_folder>(folder);
}

}  // namespace sorvane
