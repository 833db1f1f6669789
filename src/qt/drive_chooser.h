#pragma once

#include <QString>
#include <vector>

#include "platform/posix/mount_table.h"

class QAction;
class QMenu;

namespace sorvane {

class Folder_tree_view;

// The text of a drive's menu item: its mount point, with the first letter or digit of the
// mount point's last name as the item's accelerator ("/media/&usb"). The root "/" has none.
QString Drive_item_text(const QString& mount_point);

// The root of the drive that holds `folder` (an absolute path), as the mount table gives it;
// "/" where the table knows no mount above the folder.
QString Drive_root_of_folder(Mount_table_source& mounts, const QString& folder);

// The "Changer de lecteur" button's pop-up menu of the usable drives, and the switch of the
// folder tree to the drive chosen in it. The menu, the tree and the mount table outlive it.
class Drive_chooser {
 public:
  Drive_chooser(QMenu* menu, Folder_tree_view* tree, Mount_table_source& mounts);

  // Shows `folder` selected in the tree, on the drive that holds it: the program starts so.
  void Show_folder(const QString& folder);
  // Rebuilds the menu from the mount table and pops it up at the mouse position.
  void Drive_button_clicked();
  // Switches the tree to the chosen item's drive; a drive that cannot be entered is reported in
  // the default error box, the tree staying as it was. An item that names no drive does nothing.
  void Drive_item_chosen(QAction* item);

 private:
  QMenu* menu_;
  Folder_tree_view* tree_;
  Mount_table_source& mounts_;
  std::vector<Drive_item> drives_;
};

}  // namespace sorvane
