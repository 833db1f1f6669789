#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

#include "listing/listing_engine.h"
#include "listing/listing_services.h"
#include "ui/drive_menu_model.h"
#include "ui/main_window_controls.h"
#include "ui/main_window_presenter.h"
#include "ui/main_window_view.h"
#include "win32/run_thread.h"
#include "win32/window_handles.h"

namespace sorvane {

class Busy_window;
class Folder_tree_view;
class Help_window;
class Listing_window;
class Main_window_host;
class Modal_dialogs;
class Posting_host;

// The main window on the system's own controls: the folder tree, the mask and every listing
// option, and the search button that runs the listing. It maps its controls onto the shared
// presenter, which decides; the engine lives here for the window's life.
class Main_window final : private Main_window_view {
 public:
  // The option boxes' timer.
  static constexpr UINT_PTR Option_timer = 1;

  // The services, the dialogs and the drives outlive the window. The window starts on the
  // process's current folder, hidden.
  Main_window(HINSTANCE instance, Listing_services services, Modal_dialogs& dialogs,
              Drive_source& drives);
  ~Main_window() override;
  Main_window(const Main_window&) = delete;
  Main_window& operator=(const Main_window&) = delete;

  // Shows the folder named on the command line instead of the current folder, or reports why
  // it cannot.
  void Start_on_folder(const std::string& folder_argument);

  // The help and listing windows are created after the main window and join it here.
  void Set_help_window(Help_window* help_window) { help_window_ = help_window; }
  void Set_listing_window(Listing_window* listing_window);

  // Closing the window then ends the thread's message loop, and the program.
  void Quit_when_destroyed() { quit_when_destroyed_ = true; }

  HWND Handle() const { return window_.get(); }
  // The control of a role of the table.
  HWND Control(Control_role role) const;
  // The density the window is laid out for.
  int Dpi() const { return dpi_; }

  // The options of a run as the controls give them now, hidden boxes included.
  Listing_options Run_options() const { return presenter_->Options(); }
  Folder_tree_view& Folder_tree() const { return *folder_tree_; }
  // The drive menu's items, as the drive button last built them.
  Drive_menu_model& Drive_menu() { return drive_menu_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle_message(UINT message, WPARAM w, LPARAM l);
  void Create_controls(HINSTANCE instance);
  void Set_tab_order();
  void Lay_out(int dpi);
  void Place_on_screen();
  void Command(int control_id, int notification);
  void Activated(bool active);

  void Drive_button_clicked();
  void Help_button_clicked();
  void Folder_dropped(HDROP drop);

  // The view the presenter reads and sets.
  bool Is_kind_checked(Output_kind kind) const override;
  void Check_kind(Output_kind kind) override;
  bool Is_option_checked(Option_box box) const override;
  void Show_option_box(Option_box box, bool visible) override;
  std::string Mask_text() const override;
  std::string Selected_folder() const override;
  void Show_folder(const std::string& folder) override;
  Run_end Run_while_busy(Stop_request& stop, const std::function<void()>& work) override;
  void Show_error_box(const std::string& title, const std::string& text) override;
  void Close_window() override;
  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override;
  void Show_listing_lines_modally() override;
  bool Ask_yes_no(std::string_view title, std::string_view question) override;
  void Repaint_main_window_now() override;

  HWND Kind_button(Output_kind kind) const;
  HWND Option_check_box(Option_box box) const;

  HINSTANCE instance_;
  Modal_dialogs& dialogs_;
  Drive_source& drives_;
  Drive_menu_model drive_menu_;
  Window_handle window_;
  int dpi_ = 96;
  Font_handle font_;
  Font_handle mask_font_;
  Icon_handle help_picture_;
  std::unique_ptr<Folder_tree_view> folder_tree_;
  std::unique_ptr<Main_window_host> host_;
  std::unique_ptr<Posting_host> run_host_;
  std::unique_ptr<Listing_engine> engine_;
  std::unique_ptr<Main_window_presenter> presenter_;
  Help_window* help_window_ = nullptr;
  Listing_window* listing_window_ = nullptr;
  Busy_window* busy_ = nullptr;
  Run_thread run_thread_;
  HWND last_focus_ = nullptr;
  bool quit_when_destroyed_ = false;
};

}  // namespace sorvane
