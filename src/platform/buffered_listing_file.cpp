/*
 * Gathers lines, each ended with CRLF, and hands them to the derived class's Write_all once 64 KiB
 * or more are held, the rest at Close.
 */
#include "platform/buffered_listing_file.h"

#include <utility>

namespace sorvane {

Buffered_listing_file::Buffered_listing_file(std::string path) : path_(std::move(path)) {
  buffer_.reserve(Buffer_size);
}

void Buffered_listing_file::Discard_unless_closed() noexcept {
  if (closed_) return;
  closed_ = true;
  Discard();
}

void Buffered_listing_file::Write_line(std::string_view line) {
  if (closed_) Throw_closed();
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= Buffer_size) Flush();
}

void Buffered_listing_file::Flush() {
  try {
    Write_all(buffer_);
  } catch (...) {
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void Buffered_listing_file::Close() {
  if (closed_) return;
  // Set before the work, so that Discard_unless_closed does nothing after a Close that threw and
  // has already discarded.
  closed_ = true;
  try {
    Flush();
    Put_in_place();
  } catch (...) {
    Discard();
    throw;
  }
}

}  // namespace sorvane
