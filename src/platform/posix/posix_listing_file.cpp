#include "platform/posix/posix_listing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/error_codes.h"

namespace sorvane {

std::unique_ptr<Posix_listing_file> Posix_listing_file::Create(const std::string& path) {
  // O_NONBLOCK only for the opening: a FIFO without a reader would otherwise hold the window
  // until some program opened it; this way it fails at once (ENXIO). Regular files ignore it.
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Throw_errno(errno);
  std::unique_ptr<Posix_listing_file> file(new Posix_listing_file(fd, true));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) Throw_errno(errno);
  return file;
}

std::unique_ptr<Posix_listing_file> Posix_listing_file::On_descriptor(int fd) {
  return std::unique_ptr<Posix_listing_file>(new Posix_listing_file(fd, false));
}

Posix_listing_file::Posix_listing_file(int fd, bool owned) : fd_(fd), owned_(owned) {
  buffer_.reserve(Buffer_size);
}

Posix_listing_file::~Posix_listing_file() {
  // Reached without Close only when a run stopped on a failure: what is still buffered is lost
  // with the run, as after any failing write, and the descriptor is given back.
  if (!closed_ && owned_) ::close(fd_);
}

void Posix_listing_file::Write_line(std::string_view line) {
  if (closed_) Throw_errno(EBADF);
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= Buffer_size) Flush();
}

void Posix_listing_file::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // write() gives 0 only when it could store nothing at all and names no reason.
      const int error = written < 0 ? errno : EIO;
      buffer_.clear();
      Throw_errno(error);
    }
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

void Posix_listing_file::Close() {
  if (closed_) return;
  closed_ = true;
  try {
    Flush();
  } catch (...) {
    if (owned_) ::close(fd_);
    throw;
  }
  // close() may be the first to hear of a failed write-back (on network file systems). It is
  // not repeated after EINTR: Linux has released the descriptor by then.
  if (owned_ && ::close(fd_) != 0) Throw_errno(errno);
}

std::unique_ptr<Listing_file> Posix_listing_file_creator::Create(const std::string& path) {
  return Posix_listing_file::Create(path);
}

}  // namespace sorvane
