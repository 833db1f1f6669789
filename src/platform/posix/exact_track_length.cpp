/*
 * Measures tracks through an open folder descriptor: Open_folder gets the descriptor, from the
 * shared cache if there is one, and the Track_folder it returns opens each track by name from it.
 */
#include "platform/posix/exact_track_length.h"

#include "platform/posix/file_byte_source.h"
#include "platform/posix/folder_descriptor.h"
#include "tracks/track_length_reader.h"

namespace sorvane {

namespace {

class Posix_track_folder final : public Track_folder {
 public:
  Posix_track_folder(const std::string& path, Unique_descriptor folder, const System_calls& calls)
      : path_(path), folder_(std::move(folder)), calls_(calls) {}

  std::optional<std::int64_t> Length_ms(std::string_view name) const override {
    const auto source = File_byte_source::Open_regular(folder_.Get(), path_, name, calls_);
    if (!source) return std::nullopt;
    return Track_length_ms(*source);
  }

 private:
  std::string path_;
  Unique_descriptor folder_;
  // Kept by reference, so it must outlive this folder.
  const System_calls& calls_;
};

}  // namespace

std::unique_ptr<const Track_folder> Exact_track_length_probe::Open_folder(
    const std::string& folder) {
  // The sorvane:: is needed: inside this method the bare name would find the method itself.
  return std::make_unique<Posix_track_folder>(
      folder, folders_ ? folders_->Open_for_entries(folder) : sorvane::Open_folder(folder, calls_),
      calls_);
}

}  // namespace sorvane
