#pragma once

#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "listing/directory_search.h"
#include "listing/listing_error.h"
#include "ui/folder_tree_model.h"

namespace sorvane {

// The main window's folder tree drawn by Qt: each item one folder of its Folder_tree_model,
// which decides what each level lists, in which order, and when it is read. A folder shows the
// open picture while its listed sub-folders show, the closed one otherwise.
class Folder_tree_view : public QTreeWidget {
  Q_OBJECT

 public:
  // The search outlives the tree.
  explicit Folder_tree_view(Directory_search& search, QWidget* parent = nullptr);

  const Folder_tree_model& Model() const { return model_; }
  // The selected folder: an absolute path without a trailing "/", except "/" itself.
  QString Directory() const;
  // The root of the drive shown.
  QString Drive() const;

  // Shows `drive_root` with the folders on the path to `folder` opened and `folder` selected.
  // When a folder on that path is not listed (hidden, a dot name, gone), the nearest listed
  // folder above it is selected instead.
  void Show(const QString& drive_root, const QString& folder);

  // Switches to another drive, showing its root selected. The drive shown already changes
  // nothing. When the root cannot be entered, Listing_error is thrown and the tree, its drive
  // and its folder stay as they were.
  void Set_drive(const QString& drive_root);

  // Called with the failure when the selected folder cannot be made the process's current
  // folder; Directory() still gives the selected folder.
  void On_current_folder_failed(std::function<void(const Listing_error&)> handler) {
    current_folder_failed_ = std::move(handler);
  }

 private:
  void Show_path(const std::vector<Folder_tree_model::Folder_id>& path);
  QTreeWidgetItem* Make_item(QTreeWidgetItem* parent, Folder_tree_model::Folder_id folder);
  void Folder_selected(QTreeWidgetItem* item);
  void Read_children(QTreeWidgetItem* item);
  void Update_picture(QTreeWidgetItem* item);

  Folder_tree_model model_;
  std::function<void(const Listing_error&)> current_folder_failed_;
  QIcon closed_folder_picture_;
  QIcon open_folder_picture_;
};

}  // namespace sorvane
