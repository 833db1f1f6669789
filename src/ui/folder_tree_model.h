#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "listing/directory_search.h"
#include "listing/listing_error.h"

namespace sorvane {

// The main window's folder tree, whatever toolkit draws it: the folders of one drive (a mounted
// file system, whose root is its mount point), each level read the first time its folder is
// opened. Hidden folders and names beginning with a dot are never listed; links to folders are
// listed as the folders they lead to. Each level is ordered by the byte order of the lower-cased
// names (Lower_case_name), then by the names; names keep their own case. Selecting a folder
// makes it the process's current folder, so that the save dialog starts there.
class Folder_tree_model {
 public:
  // A folder of the tree, numbered in the order the tree met it; the root is 0.
  using Folder_id = std::size_t;
  static constexpr Folder_id Root = 0;

  // Makes a folder the process's current folder; throws Listing_error when it cannot.
  using Enter_folder = std::function<void(const std::string& folder)>;

  // The search and the system's separator of paths outlive the model.
  Folder_tree_model(Directory_search& search, Enter_folder enter_folder, char path_separator);

  // Shows `drive_root` with the folders on the path to `folder` opened, and returns them, the
  // root first and the folder to select last. When a folder on that path is not listed (hidden,
  // a dot name, gone), the path ends at the nearest listed folder above it. Nothing is selected
  // yet: the view selects the last folder returned, which calls Select.
  std::vector<Folder_id> Show(const std::string& drive_root, const std::string& folder);

  // Switches to another drive and returns true; the drive shown already changes nothing and
  // returns false. The root becomes the current folder first; when it cannot, Listing_error is
  // thrown and the tree, its drive and its folder stay as they were. The view then shows the
  // new root, alone and selected.
  bool Set_drive(const std::string& drive_root);

  // The sub-folders of `folder`, read when it is first opened; later openings give the same
  // ones. A level that cannot be read shows no sub-folders.
  const std::vector<Folder_id>& Open(Folder_id folder);
  bool Is_read(Folder_id folder) const { return folders_[folder].read; }

  // The selection: it stays even when the folder cannot be entered, for the next run lists it;
  // the failure to enter it is returned.
  std::optional<Listing_error> Select(Folder_id folder);

  // What a folder shows: the root's whole path, another folder's own name.
  const std::string& Caption(Folder_id folder) const { return folders_[folder].caption; }
  const std::string& Path(Folder_id folder) const { return folders_[folder].path; }

  // The selected folder: an absolute path without a trailing separator except at a root.
  const std::string& Directory() const { return directory_; }
  // The root of the drive shown.
  const std::string& Drive() const { return drive_; }

  // The path of a folder in the tree: one separator joins a folder and a name ("/usr", not
  // "//usr").
  std::string Child_path(const std::string& folder, const std::string& name) const;

 private:
  struct Folder {
    std::string caption;
    std::string path;
    bool read = false;
    std::vector<Folder_id> sub_folders;
  };

  std::vector<std::string> Listed_sub_folders(const std::string& folder);
  std::vector<std::string> Names_below(const std::string& root, const std::string& folder) const;

  Directory_search& search_;
  Enter_folder enter_folder_;
  char path_separator_;
  std::vector<Folder> folders_;
  std::string drive_;
  std::string directory_;
};

}  // namespace sorvane
