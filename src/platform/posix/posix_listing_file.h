#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "listing/listing_file.h"

namespace sorvane {

// A listing file over a POSIX file descriptor. Lines are gathered in a buffer and handed to the
// system with write(); every failure of open, write, flush or close throws Listing_error with
// the mapped error code, a short write included (the rest is written, and if the system then
// refuses it, that refusal is what is reported). After a failure the bytes that reached the
// system stay; the failing line and anything still buffered are dropped, so that the next line
// starts clean.
//
// Writing to a pipe whose reader has gone fails with EPIPE ("Erreur E/S 32") only where the
// process ignores SIGPIPE; otherwise the system kills the process first. Ignoring that signal is
// left to the program's start, since it concerns the whole process.
//
// Nothing stops other programs from writing the same file meanwhile: Linux has no mandatory
// sharing modes, and an advisory lock would only hold off programs that ask for one.
class Posix_listing_file final : public Listing_file {
 public:
  // Creates `path` empty for writing (an existing file is replaced), mode 0666 less the umask.
  static std::unique_ptr<Posix_listing_file> Create(const std::string& path);
  // Writes to a descriptor that stays the caller's, such as the standard output: Close flushes
  // but leaves it open.
  static std::unique_ptr<Posix_listing_file> On_descriptor(int fd);

  ~Posix_listing_file() override;
  Posix_listing_file(const Posix_listing_file&) = delete;
  Posix_listing_file& operator=(const Posix_listing_file&) = delete;

  void Write_line(std::string_view line) override;
  void Close() override;

  static constexpr std::size_t Buffer_size = 64 * 1024;

 private:
  Posix_listing_file(int fd, bool owned);
  void Flush();

  int fd_;
  bool owned_;
  bool closed_ = false;
  std::string buffer_;
};

class Posix_listing_file_creator final : public Listing_file_creator {
 public:
  std::unique_ptr<Listing_file> Create(const std::string& path) override;
};

}  // namespace sorvane
