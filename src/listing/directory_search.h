#pragma once

#include <string_view>

#include "listing/search_result.h"

namespace sorvane {

// The separator the engine uses to join a folder and a name. Paths are joined by appending it
// and the name, without looking at what the folder ends with (so "/" and "x" give "//x").
inline constexpr char Path_separator = '/';

enum class Search_filter {
  Any_entry,           // every entry: files and folders, hidden ones included
  Not_hidden_entries,  // files and folders that are neither hidden nor system
};

enum class Entry_details {
  Names_only,     // name and attributes (the folder bit always, hidden when cheap)
  Size_and_time,  // name, attributes, size and last-write time
};

// Reads the entries of one folder that match a wildcard mask.
class Directory_search {
 public:
  virtual ~Directory_search() = default;

  // `pattern` is a folder, the separator and a mask; it is split at its last separator. The
  // entries come in the platform's search order, "." and ".." included. A folder that cannot
  // be read, or a mask that matches nothing, yields nothing.
  virtual Search_result Search(std::string_view pattern, Search_filter filter,
                               Entry_details details) = 0;
};

}  // namespace sorvane
