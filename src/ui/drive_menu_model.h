#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace sorvane {

// A folder as the folder tree shows it: the root of the drive that holds it, and the folder's
// path in the tree's form below that root.
struct Folder_in_tree {
  std::string drive_root;
  std::string folder;
};

// Where the drive menu's drives come from, and which drive holds a folder: the mount table on
// Linux, the drive letters on Windows.
class Drive_source {
 public:
  virtual ~Drive_source() = default;
  // The drives the system offers now, each with its kind.
  virtual std::vector<Drive> Drives() = 0;
  // Where the tree shows an absolute folder.
  virtual Folder_in_tree Place_of_folder(const std::string& folder) = 0;
};

// The text of a drive's menu item: its root, with "&" before the first letter or number of the
// root's last name as the item's accelerator ("/media/&usb", "&c:\"). Every mount point starts
// with "/" and many share their first names (/media, /mnt), so the last name is the one that
// tells the drives apart. A "&" of the root itself is doubled, to show as it is; the root "/"
// has no accelerator.
std::string Drive_item_text(std::string_view root, char path_separator);

// One item of the menu as a view shows it.
struct Drive_menu_entry {
  std::string text;  // Drive_item_text of the root
  std::string root;
  int tag = 0;
};

// The "Changer de lecteur" button's menu of usable drives, whatever toolkit pops it up: the
// removable, fixed and remote drives, in ascending byte order of their roots ("a:\" to "z:\").
// CD-ROM drives, RAM disks, roots without a drive and drives of unknown kind get no item. A
// drive letter's item is tagged with the letter's index (0 for a, 25 for z), any other with its
// place in the menu.
class Drive_menu_model {
 public:
  // The source outlives the model.
  Drive_menu_model(Drive_source& drives, char path_separator)
      : drives_(drives), path_separator_(path_separator) {}

  // The menu's items from the drives as they are now: every press of the button reads them
  // again.
  const std::vector<Drive_menu_entry>& Rebuild();
  // The root of the drive that the item tagged `tag` names, among the items last built; none
  // for a tag that names no item (the menu's design-time item).
  std::optional<std::string> Root_of_tag(int tag) const;

 private:
  Drive_source& drives_;
  char path_separator_;
  std::vector<Drive_menu_entry> entries_;
};

}  // namespace sorvane
