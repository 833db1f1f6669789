#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tracks/byte_source.h"

struct stat;

namespace sorvane {

// The calls a track file is looked at and opened with, so that a test can see which files get
// opened: stat follows symbolic links, open takes the flags of open(2).
struct Track_file_calls {
  int (*stat)(const char* path, struct stat* status);
  int (*open)(const char* path, int flags);
};

// stat(2) and open(2) themselves.
Track_file_calls System_track_file_calls();

// The bytes of a regular file, read with pread. The descriptor is closed with the object.
class File_byte_source final : public Byte_source {
 public:
  // Opens `path` for reading; nothing when it cannot be opened or is not a regular file (a
  // FIFO, socket, device or folder), and that answer comes at once, without opening anything
  // but a regular file: opening some devices has effects of its own (a tape rewinds).
  static std::unique_ptr<File_byte_source> Open_regular(
      const std::string& path, const Track_file_calls& calls = System_track_file_calls());

  ~File_byte_source() override;
  File_byte_source(const File_byte_source&) = delete;
  File_byte_source& operator=(const File_byte_source&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  struct Opened {
    int descriptor;
    std::uint64_t size;
  };

 public:
  // Takes over a descriptor that Open_regular has checked.
  explicit File_byte_source(Opened opened) : descriptor_(opened.descriptor), size_(opened.size) {}

 private:
  int descriptor_;
  std::uint64_t size_;
};

}  // namespace sorvane
