#pragma once

#include <QIcon>
#include <QString>
#include <QTreeWidget>

namespace sorvane {

// The main window's folder tree: the folders of one drive (a mounted file system, whose root is
// its mount point), each level read the first time its folder is opened. Hidden folders and
// names beginning with a dot are never shown. Each level is ordered by the byte order of the
// lower-cased names, then by the names; names are shown in their own case.
class Folder_tree_view : public QTreeWidget {
  Q_OBJECT

 public:
  explicit Folder_tree_view(QWidget* parent = nullptr);

  // The selected folder: an absolute path without a trailing "/", except "/" itself.
  QString Directory() const { return directory_; }
  // The root of the drive shown.
  QString Drive() const { return drive_; }

  // Shows `drive_root` with the folders on the path to `folder` opened and `folder` selected.
  // When a folder on that path is not listed (hidden, a dot name, gone), the nearest listed
  // folder above it is selected instead.
  void Show(const QString& drive_root, const QString& folder);

  // Switches to another drive, showing its root selected. The drive shown already changes
  // nothing. The root becomes the process's current folder first; when it cannot, Listing_error
  // is thrown and the tree, its drive and its folder stay as they were.
  void Set_drive(const QString& drive_root);

  // The path of a folder in the tree, "/" joining a folder and a name ("/usr", not "//usr").
  static QString Child_path(const QString& folder, const QString& name);

 signals:
  // The selected folder could not be made the process's current folder; `errnum` is the
  // system's error number. Directory() still gives the selected folder.
  void Current_folder_failed(int errnum);

 private:
  void Folder_selected(QTreeWidgetItem* item);
  void Read_children(QTreeWidgetItem* item);
  void Update_picture(QTreeWidgetItem* item);
  void Prepare_item(QTreeWidgetItem* item, const QString& path);

  QIcon closed_folder_picture_;
  QIcon open_folder_picture_;
  QString drive_;
  QString directory_;
};

}  // namespace sorvane
