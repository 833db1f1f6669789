// The progress bar of the sub-folder run, watched on the windows' thread: each step the bar
// takes is recorded as it shows it, the sub-folders being read one after the other.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "platform/libraries/gio_desktop.h"
#include "platform/posix/posix_directory_search.h"
#include "qt/drive_chooser.h"
#include "qt/folder_tree_view.h"
#include "qt/listing_window.h"
#include "qt/main_window.h"
#include "qt/modal_answer.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

struct Bar_state {
  bool visible;
  int maximum;
  int value;
  friend bool operator==(const Bar_state&, const Bar_state&) = default;
};

void PrintTo(const Bar_state& state, std::ostream* out) {
  *out << "{visible=" << state.visible << " maximum=" << state.maximum << " value=" << state.value
       << "}";
}

// The real search, reading the sub-folders one after the other, so that each is searched as it
// begins, not ahead.
class Sequential_search : public Directory_search {
 public:
  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    auto entries = real_.Search(folder, mask, filter, details);
    entries.Set_reads_in_flight(1);
    return entries;
  }

 private:
  Posix_directory_search real_;
};

class Progress_bar : public ::testing::Test {
 protected:
  Progress_bar() {
    data.Write_file("top.txt");
    for (const char* name : {"one", "two", "three"}) {
      data.Write_file(std::string(name) + "/a.txt");
      data.Write_file(std::string(name) + "/b.txt");
    }
    data.Make_folder(".hidden");
    bar = window.findChild<QProgressBar*>("progress_bar");
    // Every step, as the windows' thread shows it: position 0 is where the bar starts.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [this](int value) {
      if (value > 0) seen.push_back({bar->isVisible(), bar->maximum(), value});
    });
    window.Set_listing_window(listing_window);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    Gio_mount_table mounts;
    const Folder_in_tree place = Mount_table_drives(mounts).Place_of_folder(data.Directory());
    window.Folder_tree().Show(QString::fromStdString(place.drive_root),
                              QString::fromStdString(place.folder));
    window.findChild<QCheckBox*>("sub_folders_box")->setChecked(true);
  }
  ~Progress_bar() override { QDir::setCurrent(saved_current_folder); }

  QProgressBar& Bar() { return *bar; }
  void Choose(const char* radio) { window.findChild<QRadioButton*>(radio)->setChecked(true); }

  // Presses the search button and names the listing file in the save dialog.
  void Run_saving_as(const QString& path) {
    When_modal_shown<QFileDialog>([path](QFileDialog* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->setText(path);
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(window.findChild<QAbstractButton*>("run_button"), Qt::LeftButton);
  }

  QString saved_current_folder = QDir::currentPath();
  Temp_folder data;
  Sequential_search search;
  QProgressBar* bar = nullptr;
  std::vector<Bar_state> seen;
  Fake_services fakes;
  Main_window window{Listing_services{search, fakes.files, fakes.tracks, fakes.associations,
                                      fakes.launcher, Regional_date_settings{}}};
  Listing_window* listing_window = new Listing_window(&window);
};

TEST_F(Progress_bar, CountsTheSubFoldersAsTheyBeginAndDisappearsAtTheEnd) {
  EXPECT_FALSE(Bar().isVisible());
  Choose("string_list_kind_button");
  bool listing_shown = false;
  When_modal_shown<Listing_window>([&](Listing_window* listing) {
    listing_shown = true;
    // The bar is gone before the window shows the lines.
    EXPECT_FALSE(Bar().isVisible());
    listing->reject();
  });
  QTest::mouseClick(window.findChild<QAbstractButton*>("run_button"), Qt::LeftButton);
  EXPECT_TRUE(listing_shown);
  EXPECT_EQ(seen, (std::vector<Bar_state>{{true, 3, 1}, {true, 3, 2}, {true, 3, 3}}));
  EXPECT_FALSE(Bar().isVisible());
}

TEST_F(Progress_bar, DisappearsAlsoWhenWritingFails) {
  Choose("text_kind_button");
  fakes.files.fail_at_write = 3;  // the header, the first sub-folder's header, then its first entry
  bool error_shown = false;
  When_modal_shown<QFileDialog>([&](QFileDialog* dialog) {
    When_modal_shown<QMessageBox>([&](QMessageBox* box) {
      error_shown = true;
      EXPECT_EQ(box->text(), "Disque plein.");
      EXPECT_FALSE(Bar().isVisible());
      box->accept();
    });
    dialog->findChild<QLineEdit*>("fileNameEdit")
        ->setText(QString::fromStdString(data.Directory() + "/listing.txt"));
    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  QTest::mouseClick(window.findChild<QAbstractButton*>("run_button"), Qt::LeftButton);
  EXPECT_TRUE(error_shown);
  EXPECT_EQ(seen, (std::vector<Bar_state>{{true, 3, 1}}));
  EXPECT_FALSE(Bar().isVisible());

  // The next run goes through and hides the bar again.
  fakes.files.fail_at_write.reset();
  seen.clear();
  Run_saving_as(QString::fromStdString(data.Directory() + "/again.txt"));
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FALSE(Bar().isVisible());
}

}  // namespace
}  // namespace sorvane::testing
