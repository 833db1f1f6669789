#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "listing/listing_file.h"
#include "platform/posix/folder_descriptor.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// A listing file over a POSIX file descriptor. Lines are gathered in a buffer and handed to the
// system with write(); every failure of open, write, flush, close or rename throws Listing_error
// with the mapped error code and the file's path, a short write included (the rest is written,
// and if the system then refuses it, that refusal is what is reported).
//
// The lines go to a new file beside the destination, named ".NAME.sorvane-XXXXXX" so that it is
// neither taken for the listing nor listed with the folder's other files; Close flushes it,
// makes it durable when it replaces an earlier file, and renames it over the destination. Until
// then the destination keeps its earlier bytes, so a run that fails or is killed never leaves
// the user's listing empty or cut, and of two runs on one file each leaves a whole listing, the
// last to finish winning. A file destroyed without Close is removed. The new file takes the
// permission bits of the one it replaces; a symbolic link is followed, so that the file it
// points to is replaced, not the link.
//
// Destinations that cannot be replaced so are written in place, as they always were: what is
// not a regular file (a FIFO, a device), and a file whose folder takes no new file but that may
// itself be written.
//
// Writing to a pipe whose reader has gone fails with EPIPE ("Erreur E/S 32") only where the
// process ignores SIGPIPE; otherwise the system kills the process first. Ignoring that signal is
// left to the program's start, since it concerns the whole process.
class Posix_listing_file final : public Listing_file {
 public:
  static std::unique_ptr<Posix_listing_file> Create(
      const std::string& path, const System_calls& calls = Real_system_calls());
  // Writes to a descriptor that stays the caller's, such as the standard output: Close flushes
  // but leaves it open.
  static std::unique_ptr<Posix_listing_file> On_descriptor(
      int fd, const System_calls& calls = Real_system_calls());

  ~Posix_listing_file() override;
  Posix_listing_file(const Posix_listing_file&) = delete;
  Posix_listing_file& operator=(const Posix_listing_file&) = delete;

  void Write_line(std::string_view line) override;
  void Close() override;

  static constexpr std::size_t Buffer_size = 64 * 1024;

 private:
  // Where the lines go: the descriptor, and, when they go to a new file, the folder that holds
  // both that file and the destination, with their names.
  struct Target {
    int fd = -1;
    bool owned = true;
    Unique_descriptor folder;
    std::string temporary_name;  // empty when written in place
    std::string final_name;
    bool replaces_a_file = false;
  };
  Posix_listing_file(Target target, std::string path, const System_calls& calls);
  void Flush();
  void Put_in_place();
  void Discard();

  const System_calls& calls_;
  std::string path_;
  Target target_;
  bool closed_ = false;
  std::string buffer_;
};

class Posix_listing_file_creator final : public Listing_file_creator {
 public:
  std::unique_ptr<Listing_file> Create(const std::string& path) override;
};

}  // namespace sorvane
