#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_menu.h"

namespace sorvane {

// Where the drive menu's drives come from: the mount table on Linux, the drive letters on
// Windows.
class Drive_source {
 public:
  virtual ~Drive_source() = default;
  // The usable drives in the menu's order; each caption is a drive's root.
  virtual std::vector<Drive_item> Drives() = 0;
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

// The "Changer de lecteur" button's menu of usable drives, whatever toolkit pops it up.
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
