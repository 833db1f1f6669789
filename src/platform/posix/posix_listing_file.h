#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/buffered_listing_file.h"
#include "platform/posix/folder_descriptor.h"
#include "platform/posix/staging_file.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// A listing file over a POSIX file descriptor. Lines are gathered in a buffer and handed to the
// system with write(); every failure of open, write, flush, close or rename throws Listing_error
// with the mapped error code and the file's path, a short write included (the rest is written,
// and if the system then refuses it, that refusal is what is reported).
//
// The kernel finds the destination: its path is opened as given, links and all, so that every
// refusal open() gives is given (a link planted by another user in a sticky world-writable
// folder, more than 40 links, a file the runner may not write, that is another user's file or a
// read-only one). Where the kernel's protection of sticky folders is off (fs.protected_symlinks
// = 0, as in many containers), Sorvane follows the links itself with the kernel's rule
// (Resolve_with_protected_links), so that such a link is refused all the same. Nothing is
// written there until the listing is whole.
//
// The lines go to a new file beside the destination (see Staging_file: unnamed where the file
// system allows it, else under the hidden name ".NAME.sorvane-XXXXXX"), which takes the owner,
// group, permission bits, ACLs and extended attributes of the file it replaces. Close flushes
// it, makes it durable when it replaces an earlier file, names it and renames it over the
// destination. Until then the destination keeps its earlier bytes, so a run that fails or is
// stopped never leaves the user's listing empty or cut, and of two runs on one file each leaves
// a whole listing, the last to finish winning. A file destroyed without Close leaves nothing.
// A symbolic link stays as it is: the file it points to is replaced.
//
// Where renaming cannot replace the file (a bind-mounted file, another user's file in a sticky
// folder, a folder that takes no new file) or would lose what it holds besides its bytes (an
// owner, group or attribute that the runner cannot give a new file), the whole listing is copied
// into the destination once it is complete: only a run killed during that copy damages it.
// Destinations that are not files on a disk (a FIFO, a device, the standard output through
// /dev/stdout, a file of /proc) are written in place as the lines come.
//
// Writing to a pipe whose reader has gone fails with EPIPE ("Tube brisé.") only where the
// process ignores SIGPIPE; otherwise the system kills the process first. Ignoring that signal is
// left to the program's start, since it concerns the whole process.
class Posix_listing_file final : public Buffered_listing_file {
 public:
  static std::unique_ptr<Posix_listing_file> Create(
      const std::string& path, const System_calls& calls = Real_system_calls());
  // Writes to a descriptor that stays the caller's, such as the standard output: Close flushes
  // but leaves it open.
  static std::unique_ptr<Posix_listing_file> On_descriptor(
      int fd, const System_calls& calls = Real_system_calls());

  ~Posix_listing_file() override;

 private:
  // How the listing reaches the destination at Close.
  enum class Placement {
    Direct,         // the lines went there as they came
    Rename,         // the staging file is renamed over it
    Copy_in_place,  // the staging file is copied into it
  };
  struct Target {
    int fd = -1;  // where the lines go
    bool owned = true;
    Placement placement = Placement::Direct;
    Unique_descriptor destination;  // the earlier file, open for writing, when there is one
    std::optional<Staging_file> staging;
  };
  Posix_listing_file(Target target, std::string path, const System_calls& calls);
  static Target Replacing(const std::string& path, Unique_descriptor folder, std::string name,
                          Unique_descriptor destination, const struct stat& status,
                          const System_calls& calls);
  static Target Creating(const std::string& path, Unique_descriptor folder, std::string name,
                         bool links_followed, const System_calls& calls);
  void Write_all(std::string_view bytes) override;
  void Put_in_place() override;
  void Discard() noexcept override;
  [[noreturn]] void Throw_closed() const override;
  void Copy_in_place();

  const System_calls& calls_;
  Target target_;
};

class Posix_listing_file_creator final : public Listing_file_creator {
 public:
  std::unique_ptr<Listing_file> Create(const std::string& path) override;
};

}  // namespace sorvane
