/*
 * Mirrors a folder model in the system's tree control. Each item carries its folder's id in
 * lParam, so a notification leads from item to id to model. Show and Set_drive rebuild the tree
 * along a path, and further levels are filled in when an item is expanded. shown_levels_ records
 * which levels the control already holds, and rebuilding_ silences selection notices during a
 * rebuild.
 */
#include "win32/folder_tree_view.h"

#include <shellapi.h>

#include "platform/windows/error_codes.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

// Changes the current directory of the whole process, so relative paths used anywhere in it follow
// the folder entered.
void Enter_folder(const std::string& folder) {
  if (!::SetCurrentDirectoryW(Wide(folder).c_str())) Throw_last_error(folder);
}

// The system's picture of a folder, closed or open, in its image list of small pictures; the
// list itself, which the system owns and shares, through `list`.
int System_folder_picture(bool open, HIMAGELIST* list) {
  SHFILEINFOW info{};
  // SHGFI_USEFILEATTRIBUTES makes the shell answer from the name and attribute alone, so no folder
  // of that name need exist.
  const UINT flags =
      SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0u);
  const auto image_list =
      ::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags);
  if (image_list != 0 && list != nullptr) *list = reinterpret_cast<HIMAGELIST>(image_list);
  return info.iIcon;
}

}  // namespace

Folder_tree_view::Folder_tree_view(HWND tree, Directory_search& search)
    : tree_(tree), model_(search, Enter_folder, '\\') {
  HIMAGELIST pictures = nullptr;
  closed_picture_ = System_folder_picture(false, &pictures);
  open_picture_ = System_folder_picture(true, nullptr);
  if (pictures != nullptr) TreeView_SetImageList(tree_, pictures, TVSIL_NORMAL);
}

void Folder_tree_view::Show(const std::string& drive_root, const std::string& folder) {
  Show_path(model_.Show(drive_root, folder));
}

void Folder_tree_view::Set_drive(const std::string& drive_root) {
  if (model_.Set_drive(drive_root)) Show_path({Folder_tree_model::Root});
}

void Folder_tree_view::Show_path(const std::vector<Folder_tree_model::Folder_id>& path) {
  HTREEITEM selected = nullptr;
  rebuilding_ = true;
  ::SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree_);
  // Cleared along with the items: an id left here would make Read_children skip that level in the
  // emptied tree.
  shown_levels_.clear();
  selected = Insert(TVI_ROOT, path.front());
  // For a path of three ids, the root's children are read and searched for path[1], then that
  // item's for path[2]. The last folder is selected but not expanded.
  for (std::size_t level = 1; level < path.size(); ++level) {
    Read_children(selected);
    HTREEITEM next = nullptr;
    for (HTREEITEM child = TreeView_GetChild(tree_, selected); child != nullptr && next == nullptr;
         child = TreeView_GetNextSibling(tree_, child)) {
      if (Folder_of(child) == path[level]) next = child;
    }
    TreeView_Expand(tree_, selected, TVE_EXPAND);
    // A folder missing from its parent's level ends the descent, and the deepest one found is
    // selected instead.
    if (next == nullptr) break;
    selected = next;
  }
  TreeView_SelectItem(tree_, selected);
  ::SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  TreeView_EnsureVisible(tree_, selected);
  rebuilding_ = false;
  // The notices of the rebuild were ignored, so the model learns of the final selection here,
  // once.
  Selected(selected);
}

HTREEITEM Folder_tree_view::Insert(HTREEITEM parent, Folder_tree_model::Folder_id folder) {
  const std::wstring caption = Wide(model_.Caption(folder));
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<wchar_t*>(caption.c_str());
  insert.item.lParam = static_cast<LPARAM>(folder);
  // Until its level is read, a folder offers to be opened.
  insert.item.cChildren = 1;
  insert.item.iImage = closed_picture_;
  insert.item.iSelectedImage = open_picture_;
  return TreeView_InsertItem(tree_, &insert);
}

void Folder_tree_view::Read_children(HTREEITEM item) {
  const Folder_tree_model::Folder_id folder = Folder_of(item);
  // The insertion fails for an id already present, so a level is added once however often its item
  // is expanded.
  if (!shown_levels_.insert(folder).second) return;
  for (const Folder_tree_model::Folder_id child : model_.Open(folder)) Insert(item, child);
  TVITEMW update{};
  update.mask = TVIF_CHILDREN | TVIF_HANDLE;
  update.hItem = item;
  // The real answer replaces the 1 presumed by Insert, so a folder without sub-folders loses its
  // expand button.
  update.cChildren = TreeView_GetChild(tree_, item) != nullptr ? 1 : 0;
  TreeView_SetItem(tree_, &update);
}

void Folder_tree_view::Selected(HTREEITEM item) {
  if (item == nullptr) return;
  const auto failure = model_.Select(Folder_of(item));
  if (failure && on_failure_) on_failure_(*failure);
}

Folder_tree_model::Folder_id Folder_tree_view::Folder_of(HTREEITEM item) const {
  TVITEMW read{};
  read.mask = TVIF_PARAM | TVIF_HANDLE;
  read.hItem = item;
  TreeView_GetItem(tree_, &read);
  return static_cast<Folder_tree_model::Folder_id>(read.lParam);
}

LRESULT Folder_tree_view::Notified(const NMHDR& header) {
  switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      // Read before the control expands the item, so that the children are there to be shown;
      // FALSE then lets the expansion go ahead.
      if ((change.action & TVE_EXPAND) != 0) Read_children(change.itemNew.hItem);
      return FALSE;
    }
    case TVN_SELCHANGEDW: {
      if (rebuilding_) return 0;
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      Selected(change.itemNew.hItem);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace sorvane
