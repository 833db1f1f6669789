#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "tracks/byte_source.h"

namespace sorvane {

// The bytes of a regular file, read with ReadFile at given offsets. The handle is closed with
// the object. A read that fails throws Listing_error naming the file: a track that could not be
// read is not one that holds no audio.
class File_byte_source final : public Byte_source {
 public:
  // Opens `path` for reading; nothing when it is gone or is not a regular file on a disk (a
  // folder, a device such as NUL or COM1, a pipe), and that answer comes at once: a name that
  // is not a regular file is turned away before anything is opened. Throws Listing_error naming
  // the file when it cannot be opened (access refused, in use by another program).
  static std::unique_ptr<File_byte_source> Open_regular(const std::string& path);

  ~File_byte_source() override;
  File_byte_source(const File_byte_source&) = delete;
  File_byte_source& operator=(const File_byte_source&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::size_t Read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  File_byte_source(HANDLE handle, std::uint64_t size, std::string path)
      : handle_(handle), size_(size), path_(std::move(path)) {}

  HANDLE handle_;
  std::uint64_t size_;
  std::string path_;  // named by a failure
};

}  // namespace sorvane
