#pragma once

#include <QString>
#include <vector>

#include "platform/posix/mount_table.h"
#include "ui/drive_menu_model.h"

class QAction;
class QMenu;

namespace sorvane {

class Folder_tree_view;

// The drives as the mount table gives them: the drive of a folder is the mount that holds it,
// "/" where the table knows no mount above the folder.
class Mount_table_drives : public Drive_source {
 public:
  explicit Mount_table_drives(Mount_table_source& mounts) : mounts_(mounts) {}
  std::vector<Drive> Drives() override { return Offered_drives(mounts_.Read()); }
  Folder_in_tree Place_of_folder(const std::string& folder) override {
    return {Drive_root_of(mounts_.Read(), folder), folder};
  }

 private:
  Mount_table_source& mounts_;
};

// The "Changer de lecteur" button's pop-up menu of the usable drives (Drive_menu_model), and
// the switch of the folder tree to the drive chosen in it. The menu, the tree and the mount
// table outlive it.
class Drive_chooser {
 public:
  Drive_chooser(QMenu* menu, Folder_tree_view* tree, Drive_source& drives);

  // Shows `folder` selected in the tree, on the drive that holds it: the program starts so.
  void Show_folder(const std::string& folder);
  // Rebuilds the menu from the mount table and pops it up at the mouse position.
  void Drive_button_clicked();
  // Switches the tree to the chosen item's drive; a drive that cannot be entered is reported in
  // the default error box, the tree staying as it was. An item that names no drive does nothing.
  void Drive_item_chosen(QAction* item);

 private:
  QMenu* menu_;
  Folder_tree_view* tree_;
  Drive_source& drives_;
  Drive_menu_model model_;
};

}  // namespace sorvane
