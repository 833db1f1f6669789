#pragma once

#include <QWidget>
#include <exception>
#include <memory>

#include "listing/listing_engine.h"
#include "listing/listing_options.h"
#include "listing/listing_services.h"
#include "platform/libraries/gio_desktop.h"
#include "platform/posix/mount_table.h"
#include "qt/drive_chooser.h"
#include "qt/main_window_host.h"
#include "qt/posting_host.h"
#include "qt/save_dialog.h"
#include "ui/main_window_presenter.h"
#include "ui/main_window_view.h"

class QButtonGroup;
class QDragEnterEvent;
class QDropEvent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTimer;
class QToolButton;

namespace sorvane {

class Folder_tree_view;
class Help_window;
class Listing_window;

// The main window: the folder tree, the mask and every listing option, and the search button
// that runs the listing. It maps its controls onto its presenter, which decides; the engine
// lives here for the program's life.
class Main_window : public QWidget, private Main_window_view {
  Q_OBJECT

 public:
  // The services, and the drives when they are given, must outlive the window. The drive menu
  // and the start drive come from the system's mount table unless other drives are given.
  explicit Main_window(Listing_services services, Drive_source* drives = nullptr,
                       QWidget* parent = nullptr);
  ~Main_window() override;

  // Shows the folder named on the command line instead of the current folder, or reports why
  // it cannot.
  void Start_on_folder(const std::string& folder_argument);

  // The help and listing windows are created after the main window and join it here.
  void Set_help_window(Help_window* help_window) { help_window_ = help_window; }
  void Set_listing_window(Listing_window* listing_window);

  // The options of a run as the controls give them now, hidden boxes included.
  Listing_options Run_options() const { return presenter_->Options(); }

  Folder_tree_view& Folder_tree() const { return *folder_tree_; }
  const Listing_engine& Engine() const { return *engine_; }

 public slots:
  void Run_button_clicked();
  void Drive_button_clicked();
  void Drive_item_chosen();
  void Help_button_clicked();
  void Option_timer_ticked();
  void Window_activated();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A file manager's drag of one local folder.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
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
  void Close_window() override { close(); }
  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override {
    return host_->Ask_listing_file_name(default_ext, filter);
  }
  void Show_listing_lines_modally() override { host_->Show_listing_lines_modally(); }
  bool Ask_yes_no(std::string_view title, std::string_view question) override {
    return host_->Ask_yes_no(title, question);
  }
  void Repaint_main_window_now() override { host_->Repaint_main_window_now(); }
  QRadioButton* Kind_button(Output_kind kind) const;
  QCheckBox* Option_check_box(Option_box box) const;

  Gio_mount_table system_mounts_;
  Mount_table_drives system_drives_{system_mounts_};
  std::unique_ptr<Drive_chooser> drive_chooser_;

  void Create_controls(Directory_search& search);
  void Create_option_boxes();
  void Set_tab_order();
  void Connect_events();

  QPushButton* drive_button_ = nullptr;
  Folder_tree_view* folder_tree_ = nullptr;
  QLabel* mask_label_ = nullptr;
  QLineEdit* mask_box_ = nullptr;
  QPushButton* run_button_ = nullptr;
  QToolButton* help_button_ = nullptr;
  QRadioButton* text_kind_button_ = nullptr;
  QRadioButton* html_kind_button_ = nullptr;
  QRadioButton* string_list_kind_button_ = nullptr;
  QButtonGroup* kind_group_ = nullptr;
  QCheckBox* sub_folders_box_ = nullptr;
  QCheckBox* ordered_box_ = nullptr;
  QCheckBox* size_box_ = nullptr;
  QCheckBox* date_box_ = nullptr;
  QCheckBox* duration_box_ = nullptr;
  QLabel* author_label_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  QTimer* option_timer_ = nullptr;
  QMenu* drive_menu_ = nullptr;

  Save_dialog save_dialog_;
  std::unique_ptr<Main_window_host> host_;
  std::unique_ptr<Posting_host> run_host_;
  std::unique_ptr<Listing_engine> engine_;
  std::unique_ptr<Main_window_presenter> presenter_;
  Help_window* help_window_ = nullptr;
  bool activated_ = false;
};

}  // namespace sorvane
