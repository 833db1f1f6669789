#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QTest>
#include <filesystem>

#include "platform/libraries/gio_desktop.h"
#include "qt/drive_chooser.h"
#include "qt/fake_services.h"
#include "qt/folder_tree_view.h"
#include "qt/listing_window.h"
#include "qt/main_window.h"
#include "support/temp_folder.h"

namespace sorvane::testing {

// The main window and its listing window, shown and activated as at start-up, over a data
// folder of the test's own. The process's current folder is given back afterwards, since the
// tree changes it.
class Main_window_test : public ::testing::Test {
 protected:
  // Track lengths come from `tracks` when a test gives them, else from the services' own.
  explicit Main_window_test(Track_length_probe* tracks = nullptr) : tracks_in_use(tracks) {
    window.Set_listing_window(listing_window);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~Main_window_test() override { QDir::setCurrent(saved_current_folder); }

  template <typename Control = QWidget>
  Control* Find(const char* name) {
    auto* control = window.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }

  // Shows `folder` selected in the tree, on the file system that holds it.
  void Select_folder(const std::filesystem::path& folder) {
    const Folder_in_tree place = Mount_table_drives(system_mounts).Place_of_folder(folder.string());
    window.Folder_tree().Show(QString::fromStdString(place.drive_root),
                              QString::fromStdString(place.folder));
  }

  QString saved_current_folder = QDir::currentPath();
  Gio_mount_table system_mounts;
  File_system_services services;
  Track_length_probe* tracks_in_use;
  Main_window window{services.Services(tracks_in_use)};
  Listing_window* listing_window = new Listing_window(&window);
  Temp_folder data;
};

}  // namespace sorvane::testing
