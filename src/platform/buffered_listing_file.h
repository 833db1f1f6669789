#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "listing/listing_file.h"

namespace sorvane {

// What the listing files of both systems share: the lines gathered in a buffer and handed to
// the system whenever it fills, and the order of Close: the last lines out, then the listing
// put in the destination's place; on any failure of either the new file is discarded and the
// destination keeps what it held. A file destroyed without Close is discarded too, so a run
// that stops on a failure leaves no trace. Each system gives the calls below.
class Buffered_listing_file : public Listing_file {
 public:
  static constexpr std::size_t Buffer_size = 64 * 1024;

  Buffered_listing_file(const Buffered_listing_file&) = delete;
  Buffered_listing_file& operator=(const Buffered_listing_file&) = delete;

  void Write_line(std::string_view line) final;
  void Close() final;

 protected:
  explicit Buffered_listing_file(std::string path);
  // Every derived destructor calls this first: a file never closed is discarded.
  void Discard_unless_closed() noexcept;

  // The path as the user gave it, which every failure names.
  const std::string& Path() const { return path_; }

  // Hands every byte to the file, a short write followed up, or throws Listing_error. A failed
  // buffer is dropped: what the system stored of it stays, the next line follows it.
  virtual void Write_all(std::string_view bytes) = 0;
  // Makes the listing, all written, the destination's, or throws with the destination as it was.
  virtual void Put_in_place() = 0;
  // Gives the new file up without a trace; called at most once, and never after Put_in_place
  // succeeded.
  virtual void Discard() noexcept = 0;
  // A line written after Close: the system's own failure for a closed file.
  [[noreturn]] virtual void Throw_closed() const = 0;

 private:
  void Flush();

  std::string path_;
  bool closed_ = false;
  std::string buffer_;
};

}  // namespace sorvane
