#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/regional_settings.h"
#include "platform/system_services.h"
#include "platform/windows/wide_text.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"
#include "ui/main_window_controls.h"
#include "win32/folder_tree_view.h"
#include "win32/main_window.h"
#include "win32/modal_dialogs.h"
#include "win32/system_drives.h"

namespace sorvane::testing {

// The save dialog, the error box and the question as the test answers them: file names given
// in advance (nothing left: the dialog is cancelled), every box recorded.
class Scripted_dialogs final : public Modal_dialogs {
 public:
  struct Save_request {
    std::string default_ext;
    std::string filter;
  };
  struct Box {
    std::string title;
    std::string text;
  };

  std::deque<std::string> file_names;
  std::vector<Save_request> save_requests;
  std::vector<Box> error_boxes;
  std::vector<Box> questions;

  std::optional<std::string> Ask_file_name(HWND, std::string_view default_ext,
                                           std::string_view filter) override {
    save_requests.push_back({std::string(default_ext), std::string(filter)});
    if (file_names.empty()) return std::nullopt;
    std::string name = file_names.front();
    file_names.pop_front();
    return name;
  }
  void Show_error(HWND, std::string_view title, std::string_view text) override {
    error_boxes.push_back({std::string(title), std::string(text)});
  }
  bool Ask_yes_no(HWND, std::string_view title, std::string_view question) override {
    questions.push_back({std::string(title), std::string(question)});
    return false;
  }
};

// Drives as the test gives them; folders are placed on them as the system's drives place them.
class Made_up_drives final : public Drive_source {
 public:
  std::vector<Drive> drives{{"c:\\", Drive_type::Fixed}, {"z:\\", Drive_type::Fixed}};
  std::vector<Drive> Drives() override { return drives; }
  Folder_in_tree Place_of_folder(const std::string& folder) override {
    return System_drive_source().Place_of_folder(folder);
  }
};

// The real main window, shown, over the system's search, listing files and track lengths,
// with no file associations (a run never offers to open its file) and the dates of the user's
// regional settings. The process's current folder is given back afterwards, since the tree
// changes it.
class Main_window_test : public ::testing::Test {
 protected:
  explicit Main_window_test(Track_length_probe* tracks = nullptr)
      : services{*system.search,       *system.files, tracks != nullptr ? *tracks : *system.tracks,
                 associations,         launcher,      System_regional_date_settings(),
                 system.path_separator} {
    ::ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  }
  ~Main_window_test() override { ::SetCurrentDirectoryW(saved_current_folder.c_str()); }

  HWND Control(Control_role role) const { return window.Control(role); }
  void Click(Control_role role) { ::SendMessageW(Control(role), BM_CLICK, 0, 0); }
  bool Is_checked(Control_role role) const {
    return ::SendMessageW(Control(role), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  bool Is_shown(Control_role role) const { return ::IsWindowVisible(Control(role)) != FALSE; }
  void Set_mask(const std::string& mask) {
    ::SendMessageW(Control(Control_role::Mask_box), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(Wide(mask).c_str()));
  }
  void Tick_timer() { ::SendMessageW(window.Handle(), WM_TIMER, Main_window::Option_timer, 0); }
  void Activate() { ::SendMessageW(window.Handle(), WM_ACTIVATE, WA_ACTIVE, 0); }

  // Shows `folder` selected in the tree, on the drive that holds it.
  void Show_in_tree(const std::string& folder) {
    const Folder_in_tree place = System_drive_source().Place_of_folder(folder);
    window.Folder_tree().Show(place.drive_root, place.folder);
  }

  // Shows the folder above `folder` in the tree, then selects `folder` among its sub-folders as
  // a click would.
  void Select_folder(const std::filesystem::path& folder) {
    Show_in_tree(Utf8_of_path(folder.parent_path()));
    HWND tree = Control(Control_role::Folder_tree);
    HTREEITEM selected = TreeView_GetSelection(tree);
    TreeView_Expand(tree, selected, TVE_EXPAND);
    const std::wstring name = folder.filename().wstring();
    for (HTREEITEM child = TreeView_GetChild(tree, selected); child != nullptr;
         child = TreeView_GetNextSibling(tree, child)) {
      wchar_t caption[MAX_PATH] = {};
      TVITEMW item{};
      item.mask = TVIF_TEXT | TVIF_HANDLE;
      item.hItem = child;
      item.pszText = caption;
      item.cchTextMax = MAX_PATH;
      TreeView_GetItem(tree, &item);
      if (name == caption) {
        TreeView_SelectItem(tree, child);
        return;
      }
    }
    ADD_FAILURE() << "the tree shows no folder " << Utf8_of_path(folder);
  }

  std::wstring saved_current_folder = std::filesystem::current_path().wstring();
  System_services system = Make_system_services();
  No_associations associations;
  No_launcher launcher;
  Listing_services services;
  Scripted_dialogs dialogs;
  Made_up_drives drives;
  Main_window window{::GetModuleHandleW(nullptr), services, dialogs, drives};
};

}  // namespace sorvane::testing
