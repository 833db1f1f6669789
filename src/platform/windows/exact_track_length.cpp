#include "platform/windows/exact_track_length.h"

#include "platform/windows/file_byte_source.h"
#include "tracks/track_length_reader.h"

namespace sorvane {

namespace {

// A folder's tracks, each opened by its full path: the system's long-path form reaches a folder
// of any depth, so nothing is held open between them.
class Windows_track_folder final : public Track_folder {
 public:
  explicit Windows_track_folder(std::string path) : path_(std::move(path)) {}

  std::optional<std::int64_t> Length_ms(std::string_view name) const override {
    std::string path = path_;
    path += '\\';
    path.append(name);
    const auto source = File_byte_source::Open_regular(path);
    if (!source) return std::nullopt;
    return Track_length_ms(*source);
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<const Track_folder> Exact_track_length_probe::Open_folder(
    const std::string& folder) {
  return std::make_unique<Windows_track_folder>(folder);
}

}  // namespace sorvane
