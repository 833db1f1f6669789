/*
 * Supplies the default ways to find the folders a walk enters, built on Search alone, for searches
 * that do not override them.
 */
#include "listing/directory_search.h"

namespace sorvane {

Folders_to_walk Folders_to_walk_among(const Search_result& entries) {
  // The identity stays unset here, since only the entries are looked at.
  Folders_to_walk found;
  for (const auto& entry : entries) {
    if (entry.Is_folder() && !entry.Is_link() && !entry.Is_hidden_or_system() &&
        !entry.name.empty() && entry.name.front() != '.') {
      found.names.emplace_back(entry.name);
    }
  }
  return found;
}

Folders_to_walk Directory_search::Sub_folders_to_walk(std::string_view folder) {
  return Folders_to_walk_among(
      Search(folder, "*.*", Search_filter::Not_hidden_entries, Entry_details::Names_only));
}

Walked_entries Directory_search::Walk_folder(std::string_view folder, Folder_link,
                                             std::string_view mask, Search_filter filter,
                                             Entry_details details) {
  Walked_entries walked;
  // The sub-folders come from a search of their own, so that the caller's mask and filter do not
  // decide where the walk goes.
  walked.below = Sub_folders_to_walk(folder);
  walked.entries = Search(folder, mask, filter, details);
  return walked;
}

}  // namespace sorvane
