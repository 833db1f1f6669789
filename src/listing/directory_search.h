#pragma once

#include <string_view>

#include "listing/search_result.h"

namespace sorvane {

enum class Search_filter {
  Any_entry,           // every entry: files and folders, hidden ones included
  Not_hidden_entries,  // files and folders that are neither hidden nor system
};

enum class Entry_details {
  Names_only,     // name and attributes (the folder bit always, hidden when cheap)
  Size_and_time,  // name, attributes, size and last-write time
};

// Reads the entries of one folder whose names match a wildcard mask.
class Directory_search {
 public:
  virtual ~Directory_search() = default;

  // The entries of `folder` that `mask` matches, in Sorvane's name order, "." and ".." included
  // where the system has them. A folder that holds no matching entry yields nothing; an empty
  // mask matches nothing. Throws Listing_error naming the folder when it cannot be opened or
  // read, at the start or part-way: a listing must never pass an unreadable folder off as an
  // empty one. With details, an entry whose details cannot be read throws too, naming the
  // entry, except one that vanished since the folder named it: that one is left out, as if
  // the search had run a moment later.
  virtual Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                               Entry_details details) = 0;
};

}  // namespace sorvane
