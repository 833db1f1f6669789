#pragma once

#include <string_view>

#include "listing/directory_search.h"
#include "parallel/thread_pool.h"
#include "platform/posix/reads_in_flight.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The directory search over the folder's descriptor: openat, fdopendir and readdir, and fstatat
// relative to the folder, so that no call needs the whole path of a deep folder. The entries
// come sorted by their case-folded names, then by their bytes, since readdir's own order looks
// random and changes from disk to disk. Names only are cheap: an entry is asked about only when
// readdir cannot tell whether it is a folder (a link, or a file system that gives no type).
// Sizes and dates are read by several stats at once, as many as the file system suits (see
// Reads_in_flight), and the result tells the engine the same number for its own reads. The
// search may be used by several threads at once.
class Posix_directory_search final : public Directory_search {
 public:
  // `most_reads_in_flight` caps the reads at once whatever the file system: 1 reads one entry
  // after the other.
  explicit Posix_directory_search(const System_calls& calls = Real_system_calls(),
                                  unsigned most_reads_in_flight = Remote_reads_in_flight)
      : calls_(calls), most_reads_in_flight_(most_reads_in_flight < 1 ? 1 : most_reads_in_flight) {}

  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override;
  // With the folder's device and inode.
  Folders_to_walk Sub_folders_to_walk(std::string_view folder) override;

 private:
  // A search, and with `identity` where the folder lies.
  Search_result Search_folder(std::string_view folder, std::string_view mask, Search_filter filter,
                              Entry_details details, Folder_identity* identity);

  const System_calls& calls_;
  unsigned most_reads_in_flight_;
  Thread_pool pool_{Remote_reads_in_flight};
};

}  // namespace sorvane
