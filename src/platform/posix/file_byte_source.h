#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/folder_descriptor.h"
#include "platform/posix/system_calls.h"
#include "tracks/byte_source.h"

namespace sorvane {

// The bytes of a regular file, read with pread. The descriptor is closed with the object. A
// read that fails (an I/O error, a share gone) throws Listing_error naming the file: a track
// that could not be read is not one that holds no audio.
class File_byte_source final : public Byte_source {
 public:
  // Opens `name` in the folder open as `folder`, whose path is `folder_path`, for reading.
  // Nothing when it is not a regular file (a FIFO, socket, device or folder; a link to one) or
  // is gone, and that answer comes at once, without opening anything but a regular file:
  // opening some devices has effects of its own (a tape rewinds). Throws Listing_error naming
  // the file when it cannot be looked at or opened (access refused, a loop of links, an I/O
  // error).
  static std::unique_ptr<File_byte_source> Open_regular(int folder, std::string_view folder_path,
                                                        std::string_view name,
                                                        const System_calls& calls);

  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

  File_byte_source(Unique_descriptor file, std::uint64_t size, std::string path,
                   const System_calls& calls)
      : file_(std::move(file)), size_(size), path_(std::move(path)), calls_(calls) {}

 private:
  Unique_descriptor file_;
  std::uint64_t size_;
  std::string path_;  // named by a failure
  const System_calls& calls_;
};

}  // namespace sorvane
