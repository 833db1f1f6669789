#pragma once

#include <string_view>

#include "listing/directory_search.h"

struct stat;

namespace sorvane {

// fstatat's shape. The search asks it about entries only where it must, and tests put a
// counting or failing one in its place.
using Stat_at_function = int (*)(int folder, const char* name, struct stat* status, int flags);

// The directory search over opendir/readdir. The entries come sorted by their case-folded names,
// then by their bytes, since readdir's own order looks random and changes from disk to disk.
// Names only are cheap: an entry is asked about only when readdir cannot tell whether it is a
// folder (a link, or a file system that gives no type).
class Posix_directory_search final : public Directory_search {
 public:
  Posix_directory_search();
  explicit Posix_directory_search(Stat_at_function stat_at) : stat_at_(stat_at) {}

  Search_result Search(std::string_view pattern, Search_filter filter,
                       Entry_details details) override;

 private:
  Stat_at_function stat_at_;
};

}  // namespace sorvane
