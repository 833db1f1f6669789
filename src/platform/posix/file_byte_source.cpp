#include "platform/posix/file_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sorvane {

Track_file_calls System_track_file_calls() {
  return {[](const char* path, struct stat* status) { return ::stat(path, status); },
          [](const char* path, int flags) { return ::open(path, flags); }};
}

std::unique_ptr<File_byte_source> File_byte_source::Open_regular(const std::string& path,
                                                                 const Track_file_calls& calls) {
  struct stat status {};
  if (calls.stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  // Between the look and the open the name may come to mean something else: O_NONBLOCK keeps
  // the open of a FIFO from waiting for a writer, O_NOCTTY a terminal from becoming ours, and
  // the type is checked again on the open descriptor.
  const int descriptor = calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<File_byte_source>(
      Opened{descriptor, static_cast<std::uint64_t>(status.st_size)});
}

File_byte_source::~File_byte_source() {
  ::close(descriptor_);
}

std::size_t File_byte_source::Read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size() && offset + done < size_) {
    const ssize_t got = ::pread(descriptor_, out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace sorvane
