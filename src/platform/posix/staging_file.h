#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/posix/folder_descriptor.h"
#include "platform/posix/interrupted_run_cleanup.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The file that a listing is written to before it takes the destination's place.
//
// Beside the destination it is made without a name where the file system allows it (O_TMPFILE):
// nothing is left of it if the process ends, even killed, before it is named, which happens
// only once the listing is whole, just before it is renamed over the destination. Elsewhere it
// has a hidden name from the start, ".NAME.sorvane-XXXXXX", which a signal that ends the process
// removes (see Clean_up_when_interrupted), and which a later run on the same destination removes
// once it is old enough to be left over from a run that was killed outright.
//
// Apart from the destination it is an unnamed file in memory, for a destination whose folder
// takes no new file: the listing is then copied into the destination once whole.
class Staging_file {
 public:
  // None when the folder takes no new file, with the system's error number in `error`.
  static std::optional<Staging_file> Beside(Unique_descriptor folder, const std::string& final_name,
                                            mode_t mode, int& error, const System_calls& calls);
  static Staging_file Apart(const std::string& path, const System_calls& calls);

  Staging_file(Staging_file&& other) noexcept;
  Staging_file& operator=(Staging_file&& other) noexcept;
  Staging_file(const Staging_file&) = delete;
  Staging_file& operator=(const Staging_file&) = delete;
  ~Staging_file() { Remove(); }

  int Fd() const { return fd_.Get(); }

  // Gives the file its hidden name if it has none yet, and closes it: a failure of either
  // throws. Then it may be renamed over the destination.
  void Name_and_close(const std::string& path);
  // Renames the named file over the destination: 0, or the system's error number.
  int Rename_over_destination();
  // Opens the named file again, to read the listing from it.
  void Reopen_for_reading(const std::string& path);
  // Closes the file and removes its name, if it still has one.
  void Remove();

 private:
  Staging_file(Unique_descriptor folder, Unique_descriptor fd, const System_calls& calls)
      : calls_(&calls), folder_(std::move(folder)), fd_(std::move(fd)) {}
  void Hold_name(std::string name);

  const System_calls* calls_;
  Unique_descriptor folder_;  // none apart from the destination
  Unique_descriptor fd_;
  std::string final_name_;
  std::string name_;  // empty while the file has none
  Registered_temporary_file registration_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Copies the whole listing from `from` (read from its start) into `to` (written from its
// current place), with every failure named after `path`.
// Returns the number of bytes copied.
off_t Copy_listing(int from, int to, const std::string& path, const System_calls& calls);

}  // namespace sorvane
