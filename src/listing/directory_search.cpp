#include "listing/directory_search.h"

namespace sorvane {

Folders_to_walk Folders_to_walk_among(const Search_result& entries) {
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

}  // namespace sorvane
