/*
 * Keeps a folder tree in one flat list, where a folder's id is its index, and reads sub-folders
 * only when a folder is first opened. Show starts the list afresh, so earlier ids no longer hold,
 * and opens folder after folder down to the wanted one. Set_drive enters the new root before it
 * calls Show, while Select enters a folder without opening it.
 */
#include "ui/folder_tree_model.h"

#include <algorithm>
#include <utility>

#include "ui/lower_case_name.h"

namespace sorvane {

Folder_tree_model::Folder_tree_model(Directory_search& search, Enter_folder enter_folder,
                                     char path_separator)
    : search_(search), enter_folder_(std::move(enter_folder)), path_separator_(path_separator) {}

std::string Folder_tree_model::Child_path(const std::string& folder,
                                          const std::string& name) const {
  // A root such as "/" already ends with the separator: "/" and "usr" give "/usr", not "//usr".
  if (!folder.empty() && folder.back() == path_separator_) return folder + name;
  return folder + path_separator_ + name;
}

std::vector<Folder_tree_model::Folder_id> Folder_tree_model::Show(const std::string& drive_root,
                                                                  const std::string& folder) {
  folders_.assign(1, Folder{drive_root, drive_root, false, {}});
  drive_ = drive_root;
  std::vector<Folder_id> path{Root};
  for (const std::string& name : Names_below(drive_root, folder)) {
    // The reference leads into `folders_`, which the next Open may grow, so it is used within this
    // round only.
    const auto& sub_folders = Open(path.back());
    const auto next = std::find_if(sub_folders.begin(), sub_folders.end(),
                                   [&](Folder_id id) { return folders_[id].caption == name; });
    // A name that the tree does not list ends the walk, and the path stops at the deepest folder
    // found.
    if (next == sub_folders.end()) break;
    path.push_back(*next);
  }
  return path;
}

bool Folder_tree_model::Set_drive(const std::string& drive_root) {
  if (drive_root == drive_) return false;
  // Entered first: if this throws, the old tree and drive stay as they were.
  enter_folder_(drive_root);
  Show(drive_root, drive_root);
  return true;
}

const std::vector<Folder_tree_model::Folder_id>& Folder_tree_model::Open(Folder_id folder) {
  if (!folders_[folder].read) {
    // Set before the listing, so a folder that turns out empty or unreadable is not searched again
    // until Show rebuilds the tree.
    folders_[folder].read = true;
    for (std::string& name : Listed_sub_folders(folders_[folder].path)) {
      // The path is built before the name is moved into the caption. `folders_` is indexed anew
      // each time, since adding to it can move its elements.
      std::string path = Child_path(folders_[folder].path, name);
      folders_.push_back(Folder{std::move(name), std::move(path), false, {}});
      folders_[folder].sub_folders.push_back(folders_.size() - 1);
    }
  }
  return folders_[folder].sub_folders;
}

std::optional<Listing_error> Folder_tree_model::Select(Folder_id folder) {
  // Set before entering, so it names the selected folder even when entering fails.
  directory_ = folders_[folder].path;
  try {
    enter_folder_(directory_);
  } catch (const Listing_error& error) {
    return error;
  }
  return std::nullopt;
}

std::vector<std::string> Folder_tree_model::Listed_sub_folders(const std::string& folder) {
  struct Named_folder {
    std::string lower_case;
    std::string name;
  };
  std::vector<Named_folder> found;
  try {
    for (const auto& entry : search_.Search(folder, "*.*", Search_filter::Not_hidden_entries,
                                            Entry_details::Names_only)) {
      if (!entry.Is_folder() || entry.Is_hidden_or_system() || entry.name.empty() ||
          entry.name.front() == '.') {
        continue;
      }
      found.push_back({Lower_case_name(entry.name), std::string(entry.name)});
    }
  } catch (const Listing_error&) {
    // An unreadable folder is a leaf of the tree: it is entered, and its run reports it.
    found.clear();
  }
  std::sort(found.begin(), found.end(), [](const Named_folder& a, const Named_folder& b) {
    // Order ignores case; names that differ only in case fall back to their bytes, which keeps the
    // order fixed.
    if (a.lower_case != b.lower_case) return a.lower_case < b.lower_case;
    return a.name < b.name;
  });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (Named_folder& folder : found) names.push_back(std::move(folder.name));
  return names;
}

// The names leading from `root` down to `folder`; none when `folder` is the root or lies outside
// it. "." and ".." are taken as the path means them, as the tree lists neither.
std::vector<std::string> Folder_tree_model::Names_below(const std::string& root,
                                                        const std::string& folder) const {
  std::string prefix = root;
  // The closing separator keeps "/srv/a2" from passing as a folder below "/srv/a".
  if (prefix.empty() || prefix.back() != path_separator_) prefix += path_separator_;
  if (folder.size() <= prefix.size() || folder.compare(0, prefix.size(), prefix) != 0) return {};
  std::vector<std::string> names;
  std::size_t start = prefix.size();
  while (start <= folder.size()) {
    std::size_t end = folder.find(path_separator_, start);
    if (end == std::string::npos) end = folder.size();
    std::string name = folder.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name != "..") {
      names.push_back(std::move(name));
    } else if (names.empty()) {
      return {};  // above the root
    } else {
      // Below the root, "a/../b" stacks "a", drops it here and ends as "b" alone.
      names.pop_back();
    }
  }
  return names;
}

}  // namespace sorvane
