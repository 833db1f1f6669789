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

class DirectoryOutline;
class TForm_Aide;
class TForm_du_listing;

// The main window: the folder tree, the mask and every listing option, and the search button
// that runs the listing. It maps its controls onto its presenter, which decides; the engine
// lives here for the program's life.
class TForm_sorvane : public QWidget, private Main_window_view {
  Q_OBJECT

 public:
  // The services, and the mount table when one is given, must outlive the window. The drive
  // menu and the start drive come from the system's mount table unless another one is given.
  explicit TForm_sorvane(Listing_services services, Mount_table_source* mounts = nullptr,
                         QWidget* parent = nullptr);
  ~TForm_sorvane() override;

  // Shows the folder named on the command line instead of the current folder, or reports why
  // it cannot.
  void Start_on_folder(const std::string& folder_argument);

  // The help and listing windows are created after the main window and join it here.
  void Set_help_window(TForm_Aide* help_window) { help_window_ = help_window; }
  void Set_listing_window(TForm_du_listing* listing_window);

  // The options of a run as the controls give them now, hidden boxes included.
  TListing_options Listing_options() const { return presenter_->Options(); }

  DirectoryOutline& Folder_tree() const { return *DirectoryOutline1; }
  const Listing_engine& Engine() const { return *engine_; }

 public slots:
  void Button1Click();
  void Button2Click();
  void ClicClick();
  void SpeedButton2Click();
  void Timer1Timer();
  void FormActivate();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A file manager's drag of one local folder.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The view the presenter reads and sets.
  bool Is_kind_checked(TOutput_kind kind) const override;
  void Check_kind(TOutput_kind kind) override;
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
  QRadioButton* Kind_button(TOutput_kind kind) const;
  QCheckBox* Option_check_box(Option_box box) const;

  Gio_mount_table system_mounts_;
  std::unique_ptr<Drive_chooser> drive_chooser_;

  void Create_controls();
  void Create_option_boxes();
  void Set_tab_order();
  void Connect_events();

  QPushButton* Button2 = nullptr;
  DirectoryOutline* DirectoryOutline1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QRadioButton* RadioButton_exporter_as_text = nullptr;
  QRadioButton* RadioButton_exporter_as_html = nullptr;
  QRadioButton* RadioButton_create_a_string_list = nullptr;
  QButtonGroup* Output_kind_group = nullptr;
  QCheckBox* CheckBox_parcourir_les_dossiers = nullptr;
  QCheckBox* CheckBox_ordonner = nullptr;
  QCheckBox* CheckBox_File_size = nullptr;
  QCheckBox* CheckBox_Time_stamp = nullptr;
  QCheckBox* CheckBox_indiquer_la_duree = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;
  QMenu* PopupMenuItems = nullptr;

  Save_dialog SaveDialog1;
  std::unique_ptr<Main_window_host> host_;
  std::unique_ptr<Posting_host> run_host_;
  std::unique_ptr<Listing_engine> engine_;
  std::unique_ptr<Main_window_presenter> presenter_;
  TForm_Aide* help_window_ = nullptr;
  bool activated_ = false;
};

}  // namespace sorvane
