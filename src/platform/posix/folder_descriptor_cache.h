#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "listing/directory_search.h"
#include "platform/posix/folder_descriptor.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// The folders that a run has opened lately, held open by their paths, so that a folder found in
// one of them is opened from its descriptor (openat with its name alone) rather than by its
// whole path. However deep a folder lies, the kernel then looks up one name: by its whole path,
// it looked up every name above it, and past PATH_MAX the path had to be walked from the root a
// name at a time, which made a walk down a tree thousands of levels deep take time in the square
// of its depth. A folder is opened from its parent's descriptor, else from the nearest folder
// above it that is held, else by its path.
//
// Folders are held only while a run lasts (Begin_run): a descriptor kept from one run to the
// next would read a folder that has been replaced since. Within a run a folder renamed after its
// parent was read is still found, as a walk over descriptors finds it. At most `capacity`
// folders are held, the least lately used let go first, so that the cache never takes the
// descriptors that the reads in flight need. Threads may use it at once.
class Folder_descriptor_cache {
 public:
  explicit Folder_descriptor_cache(const System_calls& calls, std::size_t capacity = 0);
  Folder_descriptor_cache(const Folder_descriptor_cache&) = delete;
  Folder_descriptor_cache& operator=(const Folder_descriptor_cache&) = delete;

  // Holds folders until the returned object goes, which lets them all go. Runs may overlap.
  std::unique_ptr<Search_run> Begin_run();

  // Opens the folder `path` for reading, as Open_folder does, and holds it while a run lasts.
  Unique_descriptor Open(const std::string& path, Folder_link link);
  // A descriptor of the folder `path` from which to open its entries: the one held, or else one
  // opened as Open opens it.
  Unique_descriptor Open_for_entries(const std::string& path);

  // How many folders are held, for the tests.
  std::size_t Held() const;

 private:
  class Run;
  struct Held_folder {
    std::string path;
    Unique_descriptor descriptor;
  };
  using Shared_folder = std::shared_ptr<const Held_folder>;

  Shared_folder Find(const std::string& path);
  // The held folder nearest above `path`, when there is one.
  Shared_folder Nearest_above(const std::string& path);
  void Hold(const std::string& path, int descriptor);
  void End_run();

  const System_calls& calls_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  int runs_ = 0;
  // The most lately used first.
  std::list<Shared_folder> order_;
  std::unordered_map<std::string_view, std::list<Shared_folder>::iterator> by_path_;
};

}  // namespace sorvane
