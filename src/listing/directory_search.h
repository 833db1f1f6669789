#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where a folder lies: its file system and its number there (device and inode). Two paths that
// lead to one folder, through a bind mount say, give the same identity.
struct Folder_identity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  friend auto operator<=>(const Folder_identity&, const Folder_identity&) = default;
};

// The folders directly inside a folder that a walk down its tree enters, and where the folder
// itself lies.
struct Folders_to_walk {
  std::optional<Folder_identity> identity;  // none where the system does not tell
  std::vector<std::string> names;           // in the search's order
};

// The folders among a search's entries that a walk enters: neither hidden nor system, not
// beginning with a dot, and not links, which could lead back up the tree or out of it.
Folders_to_walk Folders_to_walk_among(const Search_result& entries);

// What a walk down a tree reads of one folder: its entries, as a search gives them, and the
// folders below it that the walk enters.
struct Walked_entries {
  Search_result entries;
  Folders_to_walk below;
};

// Whether the folder a path names may be reached through a link at its end. The folder the user
// chose may be a link; a folder that a walk found below it may not, since a link put in its
// place once its parent was read would lead the walk into another tree.
enum class Folder_link { Followed, Refused };

// While a run lasts, a search may keep the folders it has read open, and open the folders and
// tracks found in them from them rather than by their whole path again. The run holds this
// object from its start to its end; its end lets those folders go, so that no later run reads a
// folder that has been replaced since.
class Search_run {
 public:
  virtual ~Search_run() = default;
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

  // The sub-folders of `folder` that a walk down its tree enters (Folders_to_walk_among), with
  // the folder's identity where the system tells it. Throws as Search does.
  virtual Folders_to_walk Sub_folders_to_walk(std::string_view folder);

  // Search's entries and Sub_folders_to_walk's folders of one folder, from one reading of it
  // where the system allows, which then also refuses a link at the path's end when `link` asks.
  // Throws as Search does.
  virtual Walked_entries Walk_folder(std::string_view folder, Folder_link link,
                                     std::string_view mask, Search_filter filter,
                                     Entry_details details);

  // Begins a run (see Search_run); none where the search keeps nothing.
  virtual std::unique_ptr<Search_run> Begin_run() { return nullptr; }
};

}  // namespace sorvane
