#include "qt/drive_chooser.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>

#include "listing/listing_error.h"
#include "qt/error_report.h"
#include "qt/folder_tree_view.h"

namespace sorvane {

QString Drive_item_text(const QString& mount_point) {
  QString text = mount_point;
  // A "&" of the path itself is shown as it is, not taken for an accelerator.
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // Every mount point starts with "/" and many share their first names (/media, /mnt), so the
  // last name is the one that tells the drives apart.
  for (qsizetype i = text.lastIndexOf(QLatin1Char('/')) + 1; i < text.size(); ++i) {
    if (text[i].isLetterOrNumber()) {
      text.insert(i, QLatin1Char('&'));
      break;
    }
  }
  return text;
}

QString Drive_root_of_folder(Mount_table_source& mounts, const QString& folder) {
  return QFile::decodeName(
      Drive_root_of(mounts.Read(), QFile::encodeName(folder).toStdString()).c_str());
}

Drive_chooser::Drive_chooser(QMenu* menu, Folder_tree_view* tree, Mount_table_source& mounts)
    : menu_(menu), tree_(tree), mounts_(mounts) {}

void Drive_chooser::Show_folder(const QString& folder) {
  tree_->Show(Drive_root_of_folder(mounts_, folder), folder);
}

void Drive_chooser::Drive_button_clicked() {
  // The menu owns its items, the design-time one included: clear() frees them.
  menu_->clear();
  const QPoint mouse_position = QCursor::pos();
  drives_ = Drive_menu_items(mounts_.Read());
  for (const Drive_item& drive : drives_) {
    QAction* item = menu_->addAction(Drive_item_text(QFile::decodeName(drive.caption.c_str())));
    item->setData(drive.tag);
    QObject::connect(item, &QAction::triggered, item, [this, item] { Drive_item_chosen(item); });
  }
  // popup() returns at once; the chosen item's triggered signal then calls Drive_item_chosen.
  menu_->popup(mouse_position);
}

void Drive_chooser::Drive_item_chosen(QAction* item) {
  if (item == nullptr) return;
  bool has_tag = false;
  const int tag = item->data().toInt(&has_tag);
  if (!has_tag || tag < 0 || static_cast<std::size_t>(tag) >= drives_.size()) return;
  try {
    tree_->Set_drive(QFile::decodeName(drives_[static_cast<std::size_t>(tag)].caption.c_str()));
  } catch (const Listing_error& error) {
    Show_default_error_report(tree_->window(), error);
  }
}

}  // namespace sorvane
