#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "listing/directory_search.h"
#include "listing/listing_error.h"
#include "ui/folder_tree_model.h"

namespace sorvane {

// The folder tree on the system's tree control: the folders of one drive from the shared model,
// with the system's folder pictures, each level read when its folder is first opened. Selecting
// a folder, by mouse or keyboard, selects it in the model; what cannot be entered goes to the
// failure handler.
class Folder_tree_view {
 public:
  using Failure_handler = std::function<void(const Listing_error&)>;

  // `tree` is the main window's tree control, which the window destroys; the search outlives
  // the view.
  Folder_tree_view(HWND tree, Directory_search& search);

  void On_failure(Failure_handler handler) { on_failure_ = std::move(handler); }

  // Shows `drive_root` with the path to `folder` opened and its last folder selected.
  void Show(const std::string& drive_root, const std::string& folder);
  // Switches to another drive and shows its root alone, selected; nothing for the drive shown.
  // Throws Listing_error when the drive cannot be entered, the tree staying as it was.
  void Set_drive(const std::string& drive_root);

  // The tree control's notifications, sent to the main window.
  LRESULT Notified(const NMHDR& header);

  const Folder_tree_model& Model() const { return model_; }
  HWND Handle() const { return tree_; }

 private:
  void Show_path(const std::vector<Folder_tree_model::Folder_id>& path);
  HTREEITEM Insert(HTREEITEM parent, Folder_tree_model::Folder_id folder);
  void Read_children(HTREEITEM item);
  void Selected(HTREEITEM item);
  Folder_tree_model::Folder_id Folder_of(HTREEITEM item) const;

  HWND tree_;
  Folder_tree_model model_;
  Failure_handler on_failure_;
  // The folders whose sub-folders the tree shows: the model may have read a level (on the path
  // to the folder shown) before the tree shows it.
  std::set<Folder_tree_model::Folder_id> shown_levels_;
  int closed_picture_ = 0;
  int open_picture_ = 0;
  // While the tree is rebuilt, its selection changes are not the user's.
  bool rebuilding_ = false;
};

}  // namespace sorvane
