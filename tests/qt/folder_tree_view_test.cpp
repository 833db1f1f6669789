/*
 * Exercises the folder tree view over a real test folder that plays the drive's root. Show and
 * Set_drive put a root in the tree and select a folder, expanding an item reads its sub-folders,
 * and selecting an item makes its folder the process's current one. Most tests therefore check the
 * tree's own folder together with QDir::currentPath(), since a selection that fails can leave the
 * two apart. A last test compares the lower-case rule behind the order of the levels with Qt's.
 */
#include "qt/folder_tree_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <vector>

#include "listing/listing_error.h"
#include "platform/system_services.h"
#include "qt/outline_pictures.h"
#include "support/temp_folder.h"
#include "ui/lower_case_name.h"

namespace sorvane::testing {
namespace {

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

QStringList Names_of_children(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

// Compares the drawn pixels, as QIcon has no equality of its own. Images of different sizes are
// never equal, so the picture must be 12 by 12 as well.
bool Shows_open_folder(QTreeWidgetItem* item) {
  return item->icon(0).pixmap(12, 12).toImage() == Open_folder_picture().toImage();
}

bool Shows_closed_folder(QTreeWidgetItem* item) {
  return item->icon(0).pixmap(12, 12).toImage() == Closed_folder_picture().toImage();
}

// A tree over a test folder taken as the drive's root. The process's current folder, which
// the tree changes, is given back afterwards.
class Folder_tree : public ::testing::Test {
 protected:
  Folder_tree() {
    // The widget is never shown here, so it is given room for the rows that the tests measure and
    // click.
    tree.resize(300, 400);
    for (const char* name : {"beta", "Alpha", "alpha", "Zed", "_under", "10", ".dot", "beta/inner",
                             ".dot/inside", "Zed/one", "Zed/two"}) {
      data.Make_folder(name);
    }
    data.Write_file("file_not_a_folder");
  }
  ~Folder_tree() override { QDir::setCurrent(saved_current_folder); }

  QTreeWidgetItem* Root() { return tree.topLevelItem(0); }
  // Looks among the children already read only, so the item must have been expanded first. A
  // missing name is recorded as a failure and gives null.
  QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& name) {
    for (int i = 0; i < item->childCount(); ++i) {
      if (item->child(i)->text(0) == name) return item->child(i);
    }
    ADD_FAILURE() << "no folder " << name.toStdString();
    return nullptr;
  }

  QString saved_current_folder = QDir::currentPath();
  Temp_folder data;
  QString root = Q(data.Path());
  System_services system = Make_system_services();
  Folder_tree_view tree{*system.search};
};

TEST_F(Folder_tree, Lists_each_level_by_lower_case_bytes_without_hidden_folders_or_files) {
  tree.Show(root, root);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), root);
  tree.expandItem(Root());
  // The lower-case bytes decide: "_" is 0x5F and "a" is 0x61, so "_under" comes before "Alpha",
  // while "Zed" sorts as "zed" and ends the list. By the bytes as written, "Zed" would come before
  // "_under".
  EXPECT_EQ(Names_of_children(Root()),
            (QStringList{"10", "_under", "Alpha", "alpha", "beta", "Zed"}));
}

TEST_F(Folder_tree, Reads_a_level_only_when_its_folder_is_first_opened) {
  tree.Show(root, root);
  // Nothing has been read yet, so the expander is forced on without knowing whether there is a
  // sub-folder.
  EXPECT_EQ(Root()->childCount(), 0);
  EXPECT_EQ(Root()->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_TRUE(Shows_closed_folder(Root()));

  tree.expandItem(Root());
  QTreeWidgetItem* zed = Child(Root(), "Zed");
  EXPECT_TRUE(Shows_open_folder(Root()));
  EXPECT_EQ(zed->childCount(), 0);
  EXPECT_TRUE(Shows_closed_folder(zed));

  // Made after the root's level was read but before "Zed" is opened. Finding it shows that a level
  // is read at its own opening and not along with its parent.
  data.Make_folder("Zed/three");
  tree.expandItem(zed);
  EXPECT_EQ(Names_of_children(zed), (QStringList{"one", "three", "two"}));
  EXPECT_TRUE(Shows_closed_folder(Child(zed, "one")));

  // Once read, a level stays as it was read.
  data.Make_folder("Zed/four");
  tree.collapseItem(zed);
  tree.expandItem(zed);
  // "Zed/four" is on the disk by now, yet the count stays at the three folders read the first
  // time.
  EXPECT_EQ(zed->childCount(), 3);

  // A folder without sub-folders loses its expander once opened.
  QTreeWidgetItem* one = Child(zed, "one");
  tree.expandItem(one);
  EXPECT_EQ(one->childCount(), 0);
  // With this policy Qt draws the expander only where there are children. The folder also keeps
  // its closed picture, although it was asked to expand.
  EXPECT_EQ(one->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
  EXPECT_TRUE(Shows_closed_folder(one));
  tree.collapseItem(zed);
  EXPECT_TRUE(Shows_closed_folder(zed));
}

TEST_F(Folder_tree, Rows_are_13_pixels_high) {
  tree.Show(root, root);
  tree.expandItem(Root());
  EXPECT_EQ(tree.visualItemRect(Child(Root(), "beta")).height(), 13);
}

TEST_F(Folder_tree, Show_opens_the_path_and_selects_the_folder) {
  const QString inner = Q(data.Path() / "beta" / "inner");
  // Items exist only for levels that were read, so Show has to read the root and then "beta"
  // before there is an item for "inner" to select.
  tree.Show(root, inner);
  QTreeWidgetItem* beta = Child(Root(), "beta");
  EXPECT_TRUE(Root()->isExpanded());
  EXPECT_TRUE(beta->isExpanded());
  EXPECT_EQ(tree.currentItem(), Child(beta, "inner"));
  EXPECT_EQ(tree.Directory(), inner);
  EXPECT_EQ(tree.Drive(), root);
  EXPECT_EQ(QDir::currentPath(), inner);
}

TEST_F(Folder_tree, Show_of_an_unlisted_folder_selects_its_nearest_listed_ancestor) {
  // ".dot/inside" exists, but its hidden parent is not listed, so the selection falls back to the
  // root. "beta/missing" gets as far as "beta", and a plain file counts as unlisted.
  const struct {
    std::filesystem::path asked;
    std::filesystem::path selected;
  } cases[] = {
      {data.Path() / ".dot" / "inside", data.Path()},
      {data.Path() / "beta" / "missing", data.Path() / "beta"},
      {data.Path() / "file_not_a_folder", data.Path()},
  };
  for (const auto& c : cases) {
    tree.Show(root, Q(c.asked));
    EXPECT_EQ(tree.Directory(), Q(c.selected)) << c.asked;
    // The root's item shows its whole path, the others just the last name.
    EXPECT_EQ(tree.currentItem()->data(0, Qt::DisplayRole).toString(),
              Q(c.selected == data.Path() ? c.selected : c.selected.filename()));
    EXPECT_EQ(QDir::currentPath(), Q(c.selected));
  }
}

TEST_F(Folder_tree, Selecting_by_mouse_or_keyboard_makes_the_folder_current) {
  tree.Show(root, root);
  tree.expandItem(Root());
  const QRect alpha = tree.visualItemRect(Child(Root(), "alpha"));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, alpha.center());
  EXPECT_EQ(tree.Directory(), Q(data.Path() / "alpha"));
  EXPECT_EQ(QDir::currentPath(), Q(data.Path() / "alpha"));

  // Relies on the order of the level: "beta" is the row just below "alpha".
  QTest::keyClick(&tree, Qt::Key_Down);
  EXPECT_EQ(tree.Directory(), Q(data.Path() / "beta"));
  EXPECT_EQ(QDir::currentPath(), Q(data.Path() / "beta"));
}

TEST_F(Folder_tree, A_folder_removed_since_it_was_read_reports_and_stays_selected) {
  tree.Show(root, root);
  tree.expandItem(Root());
  std::filesystem::remove(data.Path() / "alpha");
  std::vector<int> failures;
  // Set before the selection, because the failure arrives through this callback and is not thrown
  // to the caller, as it is by Set_drive.
  tree.On_current_folder_failed(
      [&](const Listing_error& error) { failures.push_back(error.Code()); });
  tree.setCurrentItem(Child(Root(), "alpha"));
  EXPECT_EQ(failures, std::vector<int>{2});
  // The selection moves to "alpha" although the process could not enter it, so the tree's folder
  // and the current folder differ from here on.
  EXPECT_EQ(tree.Directory(), Q(data.Path() / "alpha"));
  EXPECT_EQ(QDir::currentPath(), root);
}

TEST_F(Folder_tree, Set_drive_shows_another_root_selected) {
  tree.Show(root, Q(data.Path() / "beta" / "inner"));
  const QString other = Q(data.Path() / "Zed");
  tree.Set_drive(other);
  EXPECT_EQ(tree.Drive(), other);
  EXPECT_EQ(tree.Directory(), other);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), other);
  EXPECT_EQ(tree.currentItem(), Root());
  EXPECT_EQ(QDir::currentPath(), other);
}

TEST_F(Folder_tree, Set_drive_to_the_drive_shown_changes_nothing) {
  const QString inner = Q(data.Path() / "beta" / "inner");
  tree.Show(root, inner);
  // A switch to another drive selects its root, so "inner" would be lost here if the same drive
  // were treated as a new one.
  tree.Set_drive(root);
  EXPECT_EQ(tree.Directory(), inner);
  EXPECT_EQ(QDir::currentPath(), inner);
}

TEST_F(Folder_tree, Set_drive_that_cannot_be_entered_throws_and_changes_nothing) {
  const QString inner = Q(data.Path() / "beta" / "inner");
  tree.Show(root, inner);
  // The item itself is kept, not just its path, to show that a refused drive does not rebuild the
  // tree.
  QTreeWidgetItem* selected = tree.currentItem();
  const struct {
    std::filesystem::path drive;
    int code;
  } cases[] = {
      {data.Path() / "gone", 2},
      {data.Path() / "file_not_a_folder", 3},
  };
  // The cases share one tree, so each also starts from what the refusal before it left behind.
  for (const auto& c : cases) {
    try {
      tree.Set_drive(Q(c.drive));
      ADD_FAILURE() << "no failure for " << c.drive;
    } catch (const Listing_error& error) {
      EXPECT_EQ(error.Code(), c.code) << c.drive;
    }
    EXPECT_EQ(tree.Drive(), root);
    EXPECT_EQ(tree.Directory(), inner);
    EXPECT_EQ(tree.currentItem(), selected);
    EXPECT_EQ(Root()->text(0), root);
    EXPECT_EQ(QDir::currentPath(), inner);
  }
}

// The tree's levels are ordered by the lower case that Qt's widgets have always shown: the
// toolkit-free rule gives Qt's own lower case of every character.
TEST(Folder_tree_order, Lower_case_names_agree_with_Qt_on_every_character) {
  std::ostringstream differing;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString text = QString::fromUcs4(&c, 1);
    // Whole strings are compared as UTF-8, so a lower case of more than one character counts too.
    if (Lower_case_name(text.toStdString()) != text.toLower().toStdString()) {
      differing << " U+" << std::hex << static_cast<std::uint32_t>(c);
    }
  }
  EXPECT_EQ(differing.str(), "");
}

}  // namespace
}  // namespace sorvane::testing
