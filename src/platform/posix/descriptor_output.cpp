/*
 * Writes a whole buffer to a descriptor, or throws, and tells a pipe with no reader from other
 * failures.
 */
#include "platform/descriptor_output.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/error_codes.h"
#include "platform/posix/posix_listing_file.h"

namespace sorvane {

void Write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // write() gives 0 only when it could store nothing and names no reason.
    if (written <= 0) Throw_errno(written < 0 ? errno : EIO);
    // A write may take only part: after 3 of 10 bytes, the other 7 go next.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool Is_reader_gone(const Listing_error& error) {
  // The table leaves EPIPE out, so its own number is compared.
  return error.Code() == Error_code_of_errno(EPIPE);
}

std::unique_ptr<Listing_file> Listing_file_on_descriptor(int fd) {
  return Posix_listing_file::On_descriptor(fd);
}

}  // namespace sorvane
