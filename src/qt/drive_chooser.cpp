/*
 * Links a pop-up menu of drives to the folder tree. Each click on the button empties the menu and
 * refills it from model_, giving every item the tag of its drive. Choosing an item takes that tag
 * back to model_, which finds the root the tree is to switch to.
 */
#include "qt/drive_chooser.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>

#include "listing/listing_error.h"
#include "qt/error_report.h"
#include "qt/folder_tree_view.h"

namespace sorvane {

Drive_chooser::Drive_chooser(QMenu* menu, Folder_tree_view* tree, Drive_source& drives)
    : menu_(menu), tree_(tree), drives_(drives), model_(drives_, '/') {}

void Drive_chooser::Show_folder(const std::string& folder) {
  const Folder_in_tree place = drives_.Place_of_folder(folder);
  tree_->Show(QFile::decodeName(place.drive_root.c_str()), QFile::decodeName(place.folder.c_str()));
}

void Drive_chooser::Drive_button_clicked() {
  // The menu owns its items, the design-time one included: clear() frees them.
  menu_->clear();
  const QPoint mouse_position = QCursor::pos();
  for (const Drive_menu_entry& drive : model_.Rebuild()) {
    QAction* item = menu_->addAction(QFile::decodeName(drive.text.c_str()));
    item->setData(drive.tag);
    // With the item as context, the connection ends when clear() deletes the item.
    QObject::connect(item, &QAction::triggered, item, [this, item] { Drive_item_chosen(item); });
  }
  // popup() returns at once; the chosen item's triggered signal then calls Drive_item_chosen.
  menu_->popup(mouse_position);
}

void Drive_chooser::Drive_item_chosen(QAction* item) {
  if (item == nullptr) return;
  // toInt gives 0 for missing data as well as for a stored 0, so has_tag is what tells them apart.
  bool has_tag = false;
  const int tag = item->data().toInt(&has_tag);
  if (!has_tag) return;
  const std::optional<std::string> root = model_.Root_of_tag(tag);
  if (!root) return;
  try {
    tree_->Set_drive(QFile::decodeName(root->c_str()));
  } catch (const Listing_error& error) {
    Show_default_error_report(tree_->window(), error);
  }
}

}  // namespace sorvane
