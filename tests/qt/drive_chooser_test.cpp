/*
 * Works a drive chooser through a real menu and a real folder tree, with a made-up mount table in
 * place of the system's. A press of the button rebuilds the menu from the table. Triggering an
 * item then moves the tree and the process's current folder to that drive, or reports the failure
 * in a modal box and leaves both where they were. A separate test compares the toolkit-free rule
 * for letters and numbers with Qt's over the whole of Unicode.
 */
#include "qt/drive_chooser.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "modal_answer.h"
#include "platform/system_services.h"
#include "qt/folder_tree_view.h"
#include "qt/made_up_mounts.h"
#include "support/temp_folder.h"
#include "ui/letter_or_number.h"

namespace sorvane::testing {
namespace {

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The expected caption comes from Drive_item_text itself, so the fixture's tests check which drive
// an item stands for and not how its caption is worded.
QString Item_text(const QString& mount_point) {
  return QString::fromStdString(Drive_item_text(mount_point.toStdString(), '/'));
}

// The accelerator of a drive's item is its last name's first letter or number as Qt tells
// them: the toolkit-free rule agrees with Qt on every character.
TEST(Drive_item_text, Takes_letters_and_numbers_as_Qt_does_on_every_character) {
  // Mismatches are gathered as text, so that one failure names every differing character instead
  // of the first alone.
  std::ostringstream differing;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    // Surrogates are halves of UTF-16 pairs and not characters, so neither rule is asked about
    // them.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (Is_letter_or_number(c) != QChar::isLetterOrNumber(c)) {
      differing << " U+" << std::hex << static_cast<std::uint32_t>(c);
    }
  }
  EXPECT_EQ(differing.str(), "");
}

// The main window's pieces around a chooser: a menu that still holds its design-time item, a
// tree showing the drive "one", and a mount table of test folders. The process's current
// folder, which the tree changes, is given back afterwards.
class Drive_chooser_test : public ::testing::Test {
 protected:
  // The members below are already built here, so the chooser holds its menu and tree before the
  // menu has an item or the table an entry.
  Drive_chooser_test() {
    data.Make_folder("one/inside");
    data.Make_folder("two/sub");
    data.Make_folder("ram");
    data.Write_file("plain_file");
    clic = menu.addAction(QStringLiteral("Clic"));
    // The test folders stand for mounts that a file manager shows.
    mounts.entries = {
        {"/dev/sdb1", data.Path() / "two", "vfat", true, false, true},
        {"tmpfs", data.Path() / "ram", "tmpfs", false, false, true},
        {"/dev/sda1", data.Path() / "one", "ext4", false, false, true},
        {"proc", "/proc", "proc", false, true, false},
    };
    tree.Show(one, one + "/inside");
    QDir::setCurrent(one + "/inside");
  }
  // This body runs before the members are destroyed, so the process has left the test folders by
  // the time `data` goes.
  ~Drive_chooser_test() override {
    menu.hide();
    QDir::setCurrent(saved_current_folder);
  }

  // Returns null after recording a failure, so callers assert on the result before they trigger
  // it.
  QAction* Item_captioned(const QString& mount_point) {
    for (QAction* item : menu.actions()) {
      if (item->text() == Item_text(mount_point)) return item;
    }
    ADD_FAILURE() << "no menu item for " << mount_point.toStdString();
    return nullptr;
  }

  QStringList Shown_folders() {
    QStringList shown;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) shown << (*it)->text(0);
    return shown;
  }

  // The order of the members matters: this one must be read before the tree changes the current
  // folder, and each later one may use those above it. The tree borrows the search of `system`,
  // the drives borrow `mounts`, and the chooser comes last because it is given the menu, the tree
  // and the drives.
  QString saved_current_folder = QDir::currentPath();
  Temp_folder data;
  QString one = Q(data.Path() / "one");
  QString two = Q(data.Path() / "two");
  QMenu menu;
  // A QPointer turns null when its object is deleted, which lets a test see that the item was
  // freed.
  QPointer<QAction> clic;
  System_services system = Make_system_services();
  Folder_tree_view tree{*system.search};
  Made_up_mounts mounts;
  Mount_table_drives drives{mounts};
  Drive_chooser chooser{&menu, &tree, drives};
};

TEST_F(Drive_chooser_test, PopsUpTheUsableDrivesAtTheMouseInPlaceOfTheDesignTimeItem) {
  QCursor::setPos(120, 90);
  chooser.Drive_button_clicked();

  EXPECT_TRUE(clic.isNull()) << "the design-time item is freed at the first press";
  // Of the four entries, the tmpfs and proc ones get no item, and "one" comes before "two"
  // although the table lists it later.
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text(), Item_text(one));
  EXPECT_EQ(menu.actions()[0]->data().toInt(), 0);
  EXPECT_EQ(menu.actions()[1]->text(), Item_text(two));
  EXPECT_EQ(menu.actions()[1]->data().toInt(), 1);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.geometry().topLeft(), QPoint(120, 90));

  // Every press rebuilds the menu from the table as it is then.
  menu.hide();
  // Removes the proc entry and then "one". The tmpfs entry stays in the table but still gets no
  // item, so "two" moves from number 1 to number 0.
  mounts.entries.pop_back();
  mounts.entries.pop_back();
  chooser.Drive_button_clicked();
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), Item_text(two));
  EXPECT_EQ(menu.actions()[0]->data().toInt(), 0);
}

TEST_F(Drive_chooser_test, ChoosingADriveShowsItsRootAndEntersIt) {
  chooser.Drive_button_clicked();
  QAction* item = Item_captioned(two);
  ASSERT_NE(item, nullptr);
  item->trigger();

  EXPECT_EQ(tree.Drive(), two);
  EXPECT_EQ(tree.Directory(), two);
  EXPECT_EQ(QDir::currentPath(), two);
}

TEST_F(Drive_chooser_test, TheDesignTimeItemChoosesNothing) {
  const QStringList shown = Shown_folders();
  // This item carries no data, and toInt() of an empty QVariant is 0, which is also the first
  // drive's number. The chooser must not take the one for the other.
  chooser.Drive_item_chosen(clic);
  EXPECT_EQ(tree.Drive(), one);
  EXPECT_EQ(Shown_folders(), shown);
}

TEST_F(Drive_chooser_test, ADriveThatCannotBeEnteredIsReportedAndTheTreeStaysAsItWas) {
  const struct {
    const char* mount_point;
    int code;
  } cases[] = {
      {"gone", 2},        // removed since it was mounted
      {"plain_file", 3},  // not a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mount_point);
    const QString bad = Q(data.Path() / c.mount_point);
    mounts.entries.push_back({"/dev/sdc1", bad.toStdString(), "ext4", true, false, true});
    const QStringList shown = Shown_folders();

    chooser.Drive_button_clicked();
    QAction* item = Item_captioned(bad);
    ASSERT_NE(item, nullptr);
    QString report;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The answer is arranged before the trigger, because a modal box runs its own event loop and
    // trigger() comes back only after the box is closed.
    When_modal_shown<QMessageBox>([&](QMessageBox* box) {
      report = box->text();
      icon = box->icon();
      box->accept();
    });
    item->trigger();

    EXPECT_EQ(report, QString::fromStdString(Default_error_report_text(c.code)));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(tree.Drive(), one);
    EXPECT_EQ(tree.Directory(), one + "/inside");
    EXPECT_EQ(Shown_folders(), shown);
    EXPECT_EQ(QDir::currentPath(), one + "/inside");
    // Takes the bad entry out again, so that the next case starts from the fixture's own table.
    mounts.entries.pop_back();
    menu.hide();
  }
}

}  // namespace
}  // namespace sorvane::testing
