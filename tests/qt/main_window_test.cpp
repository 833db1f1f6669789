// The main window's controls, the start-up rule, the option timer and the options it gives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "qt/error_report.h"
#include "qt/help_window.h"
#include "qt/made_up_mounts.h"
#include "qt/main_window_fixture.h"
#include "qt/modal_answer.h"
#include "ui/main_window_controls.h"

namespace sorvane::testing {
namespace {

// The result goes to QObject::inherits, which also accepts derived classes, so a control passes
// when it is a subclass of the class named here. The switch has no default, so that a compiler can
// warn when Control_kind gains a value; the last case breaks out to the final return, which keeps
// a return on every path.
const char* Class_name_of(Control_kind kind) {
  switch (kind) {
    case Control_kind::Push_button:
      return "QPushButton";
    case Control_kind::Folder_tree:
      return "QTreeWidget";
    case Control_kind::Label:
      return "QLabel";
    case Control_kind::Line_edit:
      return "QLineEdit";
    case Control_kind::Tool_button:
      return "QToolButton";
    case Control_kind::Radio_button:
      return "QRadioButton";
    case Control_kind::Check_box:
      return "QCheckBox";
    case Control_kind::Progress_bar:
      break;
  }
  return "QProgressBar";
}

// QAbstractButton covers push, tool, radio and check buttons in one cast. A tree or a progress bar
// falls through to a null QString, which compares equal to an empty one, so a table row with an
// empty caption still matches.
QString Caption_of(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return {};
}

TEST(Main_window_creation, Every_control_has_its_place_caption_and_tab_position) {
  File_system_services services;
  // The current folder belongs to the whole process, so it is noted before the window is built and
  // put back straight after, whatever the window did to it.
  const QString saved = QDir::currentPath();
  Main_window window(services.Services());
  QDir::setCurrent(saved);

  EXPECT_EQ(window.objectName(), QString::fromUtf8(Main_frame.name));
  EXPECT_EQ(window.windowTitle(), "Sorvane");
  EXPECT_EQ(window.geometry(), QRect(330, 244, 415, 706));
  EXPECT_EQ(window.font().family(), "MS Sans Serif");
  EXPECT_EQ(window.font().pointSize(), 8);

  // The position comes first in the pair because the sort further down compares it first.
  std::vector<std::pair<int, QWidget*>> tab_stops;
  for (const auto& row : Main_window_controls()) {
    SCOPED_TRACE(row.name);
    auto* control = window.findChild<QWidget*>(QString::fromUtf8(row.name));
    // A fatal check, since the lines below dereference the control.
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->inherits(Class_name_of(row.kind)));
    const QRect geometry(row.rectangle.left, row.rectangle.top, row.rectangle.width,
                         row.rectangle.height);
    // Captions keep their place and are never cut: a control may grow to the right where the
    // font needs it, but never shrinks below its given width.
    EXPECT_EQ(control->pos(), geometry.topLeft());
    EXPECT_EQ(control->height(), geometry.height());
    EXPECT_GE(control->width(), geometry.width());
    // These three kinds show their text in the open and may be wider than the table says: wide
    // enough for the whole caption, yet within the window. The other kinds keep the table's width
    // exactly.
    if (qobject_cast<QLabel*>(control) != nullptr || qobject_cast<QCheckBox*>(control) != nullptr ||
        qobject_cast<QRadioButton*>(control) != nullptr) {
      EXPECT_GE(control->width(), control->sizeHint().width());
      EXPECT_LE(control->geometry().right(), window.width());
    } else {
      EXPECT_EQ(control->width(), geometry.width());
    }
    EXPECT_EQ(Caption_of(control), QString::fromUtf8(row.caption));
    // isHidden tells whether the control itself was hidden. The window is not shown in this test,
    // so isVisible would be false even for controls that are to appear with it.
    EXPECT_EQ(control->isHidden(), !row.initially_shown);
    // Building the window checks nothing, not even a kind; the text kind is found checked in the
    // tests that use the fixture.
    if (auto* box = qobject_cast<QAbstractButton*>(control)) {
      EXPECT_FALSE(box->isChecked());
    }
    // A negative position marks a control that is no tab stop.
    if (row.tab_position >= 0) tab_stops.emplace_back(row.tab_position, control);
  }
  std::sort(tab_stops.begin(), tab_stops.end());

  // The focus chain from run_button_ meets the tab stops in the table's order.
  std::vector<QWidget*> chain;
  // The focus chain is a ring that also runs through widgets that are no tab stops, so the walk
  // keeps those found in tab_stops and ends when it is back at its first widget. The size limit
  // lets one widget too many in and then stops: a ring that misses its start cannot loop for ever
  // on repeated stops, and the size check below fails.
  QWidget* widget = tab_stops.front().second;
  do {
    if (std::any_of(tab_stops.begin(), tab_stops.end(),
                    [widget](const auto& stop) { return stop.second == widget; })) {
      chain.push_back(widget);
    }
    widget = widget->nextInFocusChain();
  } while (widget != tab_stops.front().second && chain.size() <= tab_stops.size());
  // Equal sizes are required first because the loop indexes both vectors with the same i.
  ASSERT_EQ(chain.size(), tab_stops.size());
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i], tab_stops[i].second) << "tab " << i;
  }
}

// The tree starts on the current folder, on the drive that the mount table says holds it; where
// the table names no mount above the folder (a chroot whose root is no mount point), on "/".
TEST(Main_window_creation, Starts_on_the_current_folder_on_the_drive_the_mount_table_gives) {
  Temp_folder data;
  data.Make_folder("disk/inside");
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(data.Directory() + "/disk/inside")));
  // Read back instead of reusing the path given to setCurrent, so that the expected text has the
  // spelling the system reports, for example with symbolic links resolved.
  const QString inside = QDir::currentPath();
  const std::string disk = QDir(inside + "/..").canonicalPath().toStdString();
  const Mount_entry proc{"proc", "/proc", "proc"};
  // With mounts on "/" and on disk, both lie above disk/inside and the deeper one wins. In the
  // last case disk/ins is a prefix of disk/inside as text but not a parent folder, and
  // disk/inside/deeper lies below the folder, so neither counts and the drive is "/".
  const struct {
    const char* table;
    std::vector<Mount_entry> mounts;
    std::string drive;
  } cases[] = {
      {"a mount above", {{"/dev/sda1", "/", "ext4"}, {"/dev/sdb1", disk, "ext4"}, proc}, disk},
      {"no mount above", {proc}, "/"},
      {"nothing", {}, "/"},
      {"mounts beside and below only",
       {{"/dev/sdb1", disk + "/ins", "ext4"}, {"/dev/sdc1", disk + "/inside/deeper", "ext4"}},
       "/"},
  };
  File_system_services services;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // The table is made up, so no such device has to exist. The window is given a pointer to
    // drives, which is built on mounts; declared in this order, they are destroyed after the
    // window.
    Made_up_mounts mounts(c.mounts);
    Mount_table_drives drives(mounts);
    Main_window window(services.Services(), &drives);
    EXPECT_EQ(window.Folder_tree().Drive().toStdString(), c.drive);
    EXPECT_EQ(window.Folder_tree().Directory(), inside);
    EXPECT_EQ(window.Run_options().Directory, inside.toStdString());
  }
  // Done before data goes out of scope, so that the process does not stay in a folder of the
  // test's own.
  QDir::setCurrent(saved);
}

TEST(Main_window_creation, Controls_have_their_particular_settings) {
  File_system_services services;
  const QString saved = QDir::currentPath();
  Main_window window(services.Services());
  QDir::setCurrent(saved);

  auto* edit = window.findChild<QLineEdit*>("mask_box");
  EXPECT_EQ(edit->font().family(), "MS Sans Serif");
  // This font is sized in pixels, unlike the window's, which is sized in points; Qt reports -1 for
  // the unit that was not used.
  EXPECT_EQ(edit->font().pixelSize(), 16);

  auto* help = window.findChild<QToolButton*>("help_button");
  EXPECT_FALSE(help->autoRaise());
  // Neither a click nor Tab moves the focus to this button, so asking for help leaves the focus
  // where it was.
  EXPECT_EQ(help->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(help->icon().isNull());

  EXPECT_TRUE(window.findChild<QProgressBar*>("progress_bar")->isHidden());

  auto* timer = window.findChild<QTimer*>("option_timer");
  ASSERT_NE(timer, nullptr);
  // The boxes follow the chosen kind at the timer's next tick, up to half a second after a click.
  // Tests that look at them therefore wait with QTRY_VERIFY_WITH_TIMEOUT, whose 5000 ms leave room
  // for about ten ticks.
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_TRUE(timer->isActive());

  auto* menu = window.findChild<QMenu*>("drive_menu");
  ASSERT_NE(menu, nullptr);
  // first() needs a list that is not empty, hence the fatal check.
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().first()->objectName(), "Clic");
  EXPECT_EQ(menu->actions().first()->text(), "Clic");
}

using Main_window_start = Main_window_test;

TEST_F(Main_window_start, Selects_the_text_kind_and_hides_the_boxes_of_other_kinds) {
  EXPECT_TRUE(Find<QRadioButton>("text_kind_button")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("html_kind_button")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("string_list_kind_button")->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), Find("run_button"));
  // The wait runs the event loop, so the option timer can tick. The size and date boxes are then
  // checked without a wait of their own, which relies on the same tick having settled them.
  QTRY_VERIFY_WITH_TIMEOUT(Find("ordered_box")->isHidden(), 5000);
  EXPECT_TRUE(Find("size_box")->isHidden());
  EXPECT_TRUE(Find("date_box")->isHidden());
  EXPECT_TRUE(Find("duration_box")->isVisible());
  EXPECT_TRUE(Find("sub_folders_box")->isVisible());
}

TEST_F(Main_window_start, Checking_a_kind_clears_the_others_and_only_it_is_a_tab_stop) {
  auto* text = Find<QRadioButton>("text_kind_button");
  auto* html = Find<QRadioButton>("html_kind_button");
  auto* list = Find<QRadioButton>("string_list_kind_button");
  Click("string_list_kind_button");
  EXPECT_FALSE(text->isChecked());
  EXPECT_FALSE(html->isChecked());
  EXPECT_TRUE(list->isChecked());
  // focusPolicy is a set of bits, and Qt::StrongFocus contains the TabFocus bit, so the bit is
  // tested rather than the whole value compared.
  EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(text->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(html->focusPolicy() & Qt::TabFocus);
}

using Main_window_keyboard = Main_window_test;

// Only the checked kind is a tab stop, and the focus reaches it from either side.
TEST_F(Main_window_keyboard, Tab_and_shift_tab_land_on_the_checked_kind) {
  // The neighbours differ because the drive button stands between the two kinds in the tab order:
  // it follows the text kind and precedes the string list kind. The HTML kind, unchecked in both
  // cases, is skipped.
  const struct {
    const char* checked;
    const char* before;  // the tab stop before the kinds, when the kind is checked
    const char* after;   // and after them
  } cases[] = {
      {"text_kind_button", "mask_box", "drive_button"},
      {"string_list_kind_button", "drive_button", "size_box"},
  };
  // At start the text kind alone is a tab stop, the others never having been checked.
  EXPECT_FALSE(Find("html_kind_button")->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(Find("string_list_kind_button")->focusPolicy() & Qt::TabFocus);
  // The ordered box, between the kinds, is hidden for both.
  QTRY_VERIFY_WITH_TIMEOUT(Find("ordered_box")->isHidden(), 5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked);
    Click(c.checked);
    // The size box appears at a timer tick after the string list kind is checked, and a hidden
    // widget cannot take the focus set below.
    QTRY_VERIFY_WITH_TIMEOUT(Find(c.after)->isVisible(), 5000);
    Find(c.before)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find(c.checked));
    Find(c.after)->setFocus(Qt::OtherFocusReason);
    // Qt delivers Shift+Tab as Key_Backtab with the shift modifier, not as Key_Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Find(c.checked));
  }
}

TEST_F(Main_window_keyboard, Enter_presses_the_focused_button) {
  auto* search = Find<QPushButton>("run_button");
  auto* drives = Find<QPushButton>("drive_button");
  // Return is the main key and Enter the one on the keypad; Qt has a separate code for each. Qt
  // makes push buttons auto-default by itself in a QDialog only, so neither key can be taken for
  // granted here.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QSignalSpy search_pressed(search, &QPushButton::clicked);
    search->setFocus(Qt::OtherFocusReason);
    // Must be scheduled before the key press: the save dialog runs its own event loop, and
    // keyClick returns only once the dialog is closed.
    When_modal_shown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QTest::keyClick(search, key);
    EXPECT_EQ(search_pressed.count(), 1);

    QSignalSpy drives_pressed(drives, &QPushButton::clicked);
    drives->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(drives, key);
    EXPECT_EQ(drives_pressed.count(), 1);
    // An open popup menu takes the keyboard, which would disturb the next key's round.
    Find<QMenu>("drive_menu")->hide();
  }
}

struct Kind_boxes {
  const char* radio;
  bool ordered_shown;
  // One flag serves two boxes, since they are shown and hidden together.
  bool size_and_date_shown;
};

// GoogleTest finds this by argument-dependent lookup and names the radio button in its messages
// instead of dumping the struct's bytes.
void PrintTo(const Kind_boxes& kind, std::ostream* out) {
  *out << kind.radio;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class Option_timer : public Main_window_test, public ::testing::WithParamInterface<Kind_boxes> {};

TEST_P(Option_timer, Shows_exactly_the_boxes_of_the_chosen_kind) {
  Click(GetParam().radio);
  auto* ordered = Find("ordered_box");
  auto* size = Find("size_box");
  auto* date = Find("date_box");
  // Both conditions are awaited together because one may hold before the timer has acted. For the
  // HTML kind the size box can be hidden from the start, while the ordered box has yet to appear.
  QTRY_VERIFY_WITH_TIMEOUT(ordered->isVisible() == GetParam().ordered_shown &&
                               size->isVisible() == GetParam().size_and_date_shown,
                           5000);
  EXPECT_EQ(date->isVisible(), GetParam().size_and_date_shown);
  EXPECT_TRUE(Find("duration_box")->isVisible());
  EXPECT_TRUE(Find("sub_folders_box")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Option_timer,
                         ::testing::Values(Kind_boxes{"text_kind_button", false, false},
                                           Kind_boxes{"html_kind_button", true, false},
                                           Kind_boxes{"string_list_kind_button", false, true}));

using Main_window_options = Main_window_test;

// The kinds are chosen in turn because the size and date boxes are shown for the string list only,
// and the ordered box for HTML only.
TEST_F(Main_window_options, Come_from_the_controls_hidden_boxes_included) {
  Select_folder(data.Path());
  Click("string_list_kind_button");
  Click("size_box");
  Click("date_box");
  Click("html_kind_button");
  Click("ordered_box");
  Click("duration_box");
  Click("sub_folders_box");
  // Once the size box is hidden, the options below show that its check mark and that of the date
  // box still count, although HTML is the chosen kind.
  QTRY_VERIFY_WITH_TIMEOUT(Find("size_box")->isHidden(), 5000);
  auto* edit = Find<QLineEdit>("mask_box");
  // keyClicks inserts at the cursor, so text already there would otherwise end up in the mask.
  edit->clear();
  QTest::keyClicks(edit, "*.mp3");

  const Listing_options options = window.Run_options();
  EXPECT_EQ(options.Kind, Output_kind::Html_file);
  EXPECT_TRUE(options.Ordered);
  EXPECT_TRUE(options.With_size);
  EXPECT_TRUE(options.With_date);
  EXPECT_TRUE(options.With_duration);
  EXPECT_TRUE(options.Browse_sub_folders);
  EXPECT_EQ(options.Mask, "*.mp3");
  EXPECT_EQ(options.Directory, data.Directory());
}

TEST_F(Main_window_options, Take_an_emptied_mask_as_it_stands) {
  auto* edit = Find<QLineEdit>("mask_box");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  // No default mask takes the place of the empty one.
  EXPECT_EQ(window.Run_options().Mask, "");
  Click("text_kind_button");
  EXPECT_EQ(window.Run_options().Kind, Output_kind::Text_file);
  Click("string_list_kind_button");
  EXPECT_EQ(window.Run_options().Kind, Output_kind::String_list);
}

using Main_window_events = Main_window_test;

TEST_F(Main_window_events, A_folder_that_cannot_be_entered_is_reported_in_the_error_box) {
  data.Make_folder("gone");
  Select_folder(data.Path());
  Folder_tree_view& tree = window.Folder_tree();
  tree.expandItem(tree.currentItem());
  ASSERT_EQ(tree.currentItem()->childCount(), 1);
  // Removed after the tree has made an item for it, so the item remains while its folder is gone.
  std::filesystem::remove(data.Path() / "gone");
  QString title;
  QString text;
  When_modal_shown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  // Moving down selects the stale item, which opens the error box inside this call. The answer
  // above has run by the time it returns, so title and text are filled in.
  QTest::keyClick(&tree, Qt::Key_Down);
  EXPECT_EQ(title, Application_title());
  EXPECT_EQ(text, QString::fromStdString(Default_error_report_text(2)));
  // The next run lists the folder selected, even though it could not be entered.
  EXPECT_EQ(window.Run_options().Directory, (data.Path() / "gone").string());
}

// sorvane DOSSIER: the window starts on the folder named; one that cannot be shown gives the
// error box, and the window stays on the current folder.
TEST_F(Main_window_events, Starts_on_the_folder_named_on_the_command_line) {
  const std::string named = data.Make_folder("named/inner").string();
  window.Start_on_folder(named);
  EXPECT_EQ(window.Run_options().Directory, named);

  const std::string before = window.Run_options().Directory;
  QString text;
  When_modal_shown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    box->accept();
  });
  window.Start_on_folder((data.Path() / "manque").string());
  EXPECT_EQ(text, QString::fromStdString(Default_error_report_text(2)));
  EXPECT_EQ(window.Run_options().Directory, QDir::currentPath().toStdString());
}

// A file manager's drag of one local folder selects it; a drag of two is refused.
TEST_F(Main_window_events, A_folder_dropped_on_the_window_is_selected) {
  const std::filesystem::path dropped = data.Make_folder("dropped/inner");
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(dropped.string()));
  // The drag and drop events keep a bare pointer to the mime data, so it must live as long as they
  // do.
  QMimeData one;
  one.setUrls({url});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(window.Run_options().Directory, dropped.string());

  QMimeData two;
  // The same folder twice: it was accepted alone just above, so the refusal comes from the number
  // of URLs and not from the folder.
  two.setUrls({url, url});
  QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(Main_window_events, Help_button_shows_the_help_window_modally) {
  // The main window is the parent and so deletes the help window.
  auto* help = new Help_window(&window);
  window.Set_help_window(help);
  bool shown_modally = false;
  When_modal_shown<Help_window>([&](Help_window* shown) {
    // Comparing pointers proves that the button shows the very window handed over, not a new one.
    shown_modally = shown == help && shown->isModal();
    // The answer has to close the window: the modal guard fails a test that leaves one open, and
    // the click below returns only after the close.
    shown->close();
  });
  Click("help_button");
  EXPECT_TRUE(shown_modally);
  EXPECT_FALSE(help->isVisible());
  EXPECT_TRUE(Find<QRadioButton>("text_kind_button")->isChecked());
}

}  // namespace
}  // namespace sorvane::testing
