#pragma once

#include <memory>
#include <string_view>

#include "listing/directory_search.h"
#include "parallel/thread_pool.h"
#include "platform/posix/folder_descriptor_cache.h"
#include "platform/posix/reads_in_flight.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The directory search over the folder's descriptor: openat, fdopendir and readdir, and fstatat
// relative to the folder, so that no call needs the whole path of a deep folder. The entries
// come sorted by their case-folded names, then by their bytes, since readdir's own order looks
// random and changes from disk to disk. Names only are cheap: an entry is asked about only when
// readdir cannot tell whether it is a folder (a link, or a file system that gives no type).
// Sizes and dates are read by several stats at once, as many as the file system suits (see
// Reads_in_flight), and the result tells the engine the same number for its own reads. An entry
// whose details cannot be read (a folder that may be read but not searched) is listed without
// them, and the result tells why. While a run lasts, the folders read are held open
// (Folder_descriptor_cache) and the folders found in them opened from them, which the track
// probe may share. The search may be used by several threads at once.
class Posix_directory_search final : public Directory_search {
 public:
  // `most_reads_in_flight` caps the reads at once whatever the file system: 1 reads one entry
  // after the other. `most_folders_held` caps the folders held while a run lasts (0: as many as
  // the process's share of descriptors suits).
  explicit Posix_directory_search(const System_calls& calls = Real_system_calls(),
                                  unsigned most_reads_in_flight = Remote_reads_in_flight,
                                  std::size_t most_folders_held = 0)
      : calls_(calls),
        most_reads_in_flight_(most_reads_in_flight < 1 ? 1 : most_reads_in_flight),
        folders_(std::make_shared<Folder_descriptor_cache>(calls, most_folders_held)) {}

  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override;
  // With the folder's device and inode.
  Folders_to_walk Sub_folders_to_walk(std::string_view folder) override;
  Walked_entries Walk_folder(std::string_view folder, Folder_link link, std::string_view mask,
                             Search_filter filter, Entry_details details) override;
  std::unique_ptr<Search_run> Begin_run() override;

  // The folders held while a run lasts, for a track probe to share.
  const std::shared_ptr<Folder_descriptor_cache>& Folders() const { return folders_; }

 private:
  // A search, and with `below` the folders a walk enters and where the folder lies.
  Search_result Search_folder(std::string_view folder, Folder_link link, std::string_view mask,
                              Search_filter filter, Entry_details details, Folders_to_walk* below);

  const System_calls& calls_;
  unsigned most_reads_in_flight_;
  std::shared_ptr<Folder_descriptor_cache> folders_;
  Thread_pool pool_{Remote_reads_in_flight};
};

}  // namespace sorvane
