/*
 * Checks a text area that has two states: a view that only draws and scrolls its lines, and an
 * editor that takes over at the first click or editing key. The fixture shows a thousand numbered
 * lines and waits until they are on screen. Tests send keys to the focus proxy, which is whichever
 * part is active, and read positions from the area's own scroll bars, which follow the same
 * switch. Giving the area new lines, or none, goes back to the view.
 */
#include "qt/listing_text_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "qt/listing_lines_view.h"
#include "qt/window_support.h"

namespace sorvane::testing {
namespace {

// "ligne 0" to "ligne <count - 1>", one a line.
std::string Numbered_lines(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    // The newline goes before every line but the first, so the text has no trailing newline. One
    // would count as an extra empty line, and the tests rely on exactly `count` lines.
    if (i > first) text += '\n';
    text += "ligne " + std::to_string(i);
  }
  return text;
}

// A text area at the listing window's size, on screen, holding a thousand numbered lines.
class Listing_text_area_test : public ::testing::Test {
 protected:
  // Done here and not in the constructor, because a fatal failure in SetUp keeps the test body
  // from running on a window that never appeared.
  void SetUp() override { Show(area, Numbered_lines(0, 1000)); }

  static void Show(Listing_text_area& shown, std::string lines) {
    shown.setFont(Window_font());
    shown.resize(497, 497);
    shown.Set_text_lines(std::move(lines));
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  }

  // The part that takes the keys and clicks: the view, then the editor.
  QWidget* Active() const { return area.focusProxy(); }
  Listing_lines_view* View() const { return area.findChild<Listing_lines_view*>(); }
  QWidget* View_viewport() const { return View()->viewport(); }
  // Null until an editor has been made. After a return to the view the editor is still found, but
  // hidden, so Is_editing() tells the state and this pointer doesn't.
  QPlainTextEdit* Editor() const { return area.findChild<QPlainTextEdit*>(); }
  // The vertical bar counts in lines, not pixels, so its value is the index of the top line.
  int First_line() const { return area.verticalScrollBar()->value(); }
  int Line_height() const { return View()->Line_height(); }

  Listing_text_area area;
};

// Looks at the rows from `top` up to but not including `bottom`, so neighbouring bands share no
// row. One pixel that differs from the background is enough.
bool Has_ink(const QImage& image, int top, int bottom, QRgb background) {
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) return true;
    }
  }
  return false;
}

TEST_F(Listing_text_area_test, Starts_without_lines) {
  Listing_text_area fresh;
  EXPECT_EQ(fresh.objectName(), "text_area");
  EXPECT_EQ(fresh.toPlainText(), "");
  EXPECT_EQ(fresh.Line_count(), 0);
  EXPECT_FALSE(fresh.Is_editing());
}

TEST_F(Listing_text_area_test, Keeps_its_lines_as_given) {
  struct Case {
    std::string utf8;
    std::vector<QString> lines;
  };
  // A text has one line more than it has newlines: "a\n" gives "a" and an empty line, and an empty
  // text gives one empty line. Set_lines({}) below differs, with a count of 0, though
  // toPlainText() is empty in both cases.
  const std::vector<Case> cases = {
      {"", {""}},
      {"un", {"un"}},
      {"première\n\nfin", {QString::fromUtf8("première"), "", "fin"}},
      {"a\n", {"a", ""}},
  };
  for (const Case& c : cases) {
    area.Set_text_lines(c.utf8);
    ASSERT_EQ(area.Line_count(), static_cast<int>(c.lines.size())) << c.utf8;
    for (int i = 0; i < area.Line_count(); ++i) EXPECT_EQ(area.Line(i), c.lines[i]) << c.utf8;
    EXPECT_EQ(area.toPlainText(), QString::fromStdString(c.utf8));
  }
  area.Set_lines({});
  EXPECT_EQ(area.Line_count(), 0);
  EXPECT_EQ(area.toPlainText(), "");
}

TEST_F(Listing_text_area_test, Draws_the_lines_in_sight_and_nothing_below_the_last) {
  area.Set_text_lines("un\ndeux\ntrois");
  const QImage image = View_viewport()->grab().toImage();
  // Sampled at the centre, which three short lines at the top don't reach.
  const QRgb background = image.pixel(image.width() / 2, image.height() / 2);
  const int top = 4;  // the margin
  // With a line height of 15, the bands would be rows 4 to 18, 19 to 33 and 34 to 48, and
  // everything from row 49 down must be blank.
  for (int line = 0; line < 3; ++line) {
    EXPECT_TRUE(
        Has_ink(image, top + line * Line_height(), top + (line + 1) * Line_height(), background))
        << line;
  }
  EXPECT_FALSE(Has_ink(image, top + 3 * Line_height(), image.height(), background));
}

TEST_F(Listing_text_area_test, Draws_the_same_pixels_as_a_text_editor_holding_the_lines) {
  std::string lines;
  for (int i = 0; i < 300; ++i) {
    lines += (i > 0 ? "\n" : "") + std::string("Été concert Überfall, ligne ") + std::to_string(i);
    if (i % 7 == 0) lines += std::string(120, 'w');
  }
  area.Set_text_lines(lines);
  QPlainTextEdit editor;
  editor.setFont(area.font());
  editor.setLineWrapMode(QPlainTextEdit::NoWrap);
  editor.setPlainText(QString::fromStdString(lines));
  editor.resize(area.size());
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  EXPECT_EQ(area.verticalScrollBar()->maximum(), editor.verticalScrollBar()->maximum());
  EXPECT_EQ(area.horizontalScrollBar()->maximum(), editor.horizontalScrollBar()->maximum());
  struct Case {
    int first_line;
    int left;
  };
  // The top, a place far down, and a place scrolled both ways. Both widgets get the same bar
  // values, so this also checks that the values mean the same position in each.
  for (const Case c : {Case{0, 0}, Case{150, 0}, Case{37, 60}}) {
    for (QAbstractScrollArea* shown :
         {static_cast<QAbstractScrollArea*>(View()), static_cast<QAbstractScrollArea*>(&editor)}) {
      shown->verticalScrollBar()->setValue(c.first_line);
      shown->horizontalScrollBar()->setValue(c.left);
    }
    EXPECT_TRUE(View_viewport()->grab().toImage() == editor.viewport()->grab().toImage())
        << c.first_line << ", " << c.left;
  }
}

TEST_F(Listing_text_area_test, Keys_scroll_the_view_without_editing) {
  const int page = area.verticalScrollBar()->pageStep();
  const int last_top = area.verticalScrollBar()->maximum();
  ASSERT_GT(page, 10);
  // The last top line leaves one full page in sight: with a page of 30 lines it would be 970.
  ASSERT_EQ(last_top, 1000 - page);
  // Still 1000 lines, 999 numbered and one wide, so `last_top` keeps its meaning in the Ctrl+End
  // case. The wide line gives plain End somewhere to go.
  area.Set_text_lines(Numbered_lines(0, 999) + "\n" + std::string(300, 'x'));
  const int widest = area.horizontalScrollBar()->maximum();
  ASSERT_GT(widest, 0);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int first_line_before;
    int first_line_after;
    int left_after;
  };
  const std::vector<Case> cases = {
      {Qt::Key_Down, Qt::NoModifier, 0, 1, 0},
      {Qt::Key_Up, Qt::NoModifier, 5, 4, 0},
      {Qt::Key_Up, Qt::NoModifier, 0, 0, 0},
      {Qt::Key_PageDown, Qt::NoModifier, 0, page, 0},
      {Qt::Key_PageUp, Qt::NoModifier, 2 * page, page, 0},
      {Qt::Key_End, Qt::ControlModifier, 10, last_top, 0},
      {Qt::Key_Home, Qt::ControlModifier, 500, 0, 0},
      {Qt::Key_End, Qt::NoModifier, 7, 7, widest},
  };
  for (const Case& c : cases) {
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(c.first_line_before);
    QTest::keyClick(Active(), c.key, c.modifiers);
    EXPECT_EQ(First_line(), c.first_line_after) << c.key;
    EXPECT_EQ(area.horizontalScrollBar()->value(), c.left_after) << c.key;
  }
  // The last case left the view at the far right, so Home has a distance to cover.
  QTest::keyClick(Active(), Qt::Key_Home);
  EXPECT_EQ(area.horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(area.Is_editing());
}

TEST_F(Listing_text_area_test, Wheel_scrolls_the_view) {
  const QPoint inside(50, 50);
  const int lines_per_notch = QApplication::wheelScrollLines();
  for (const int notches : {2, -1}) {
    const int before = First_line();
    QWheelEvent wheel(inside, View_viewport()->mapToGlobal(inside), QPoint(),
                      QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(View_viewport(), &wheel);
    EXPECT_EQ(First_line(), before + notches * lines_per_notch) << notches;
  }
  EXPECT_FALSE(area.Is_editing());
}

TEST_F(Listing_text_area_test, Horizontal_bar_reaches_a_wide_line_found_only_once_in_sight) {
  // Narrow letters fill the lines measured up front; the widest line has fewer, wider ones.
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += std::string(80, 'i') + "\n";
  const std::string wide(70, 'W');
  lines += wide;
  area.Set_text_lines(lines);
  const int viewport_width = area.horizontalScrollBar()->pageStep();
  const int wide_width =
      static_cast<int>(QFontMetricsF(area.font()).horizontalAdvance(QString::fromStdString(wide)));
  // Guards the premise: if the 70 wide letters weren't wider than the 80 narrow ones, the bar
  // would have nothing new to find.
  ASSERT_GT(wide_width, QFontMetrics(area.font()).horizontalAdvance(QString(80, 'i')));
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
  // The range may grow only after the line has been drawn, hence the polling. It is the text width
  // plus a margin of 4 on each side, less the viewport: 900 + 8 - 480 would give 428.
  QTRY_COMPARE(area.horizontalScrollBar()->maximum(), wide_width + 2 * 4 - viewport_width);
}

TEST_F(Listing_text_area_test, A_click_brings_in_an_editor_at_the_same_place_and_takes_effect) {
  std::string lines;
  for (int i = 0; i < 1000; ++i)
    lines += "ligne " + std::to_string(i) + std::string(100, 'x') + "\n";
  area.Set_text_lines(lines);
  area.verticalScrollBar()->setValue(400);
  area.horizontalScrollBar()->setValue(60);
  const QPoint on_third_line(30, 2 * Line_height() + Line_height() / 2);  // no margin once scrolled
  QTest::mouseClick(View_viewport(), Qt::LeftButton, Qt::NoModifier, on_third_line);
  ASSERT_TRUE(area.Is_editing());
  QPlainTextEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->geometry(), QRect(0, 0, 497, 497));
  EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(editor->isReadOnly());
  EXPECT_EQ(area.toPlainText(), QString::fromStdString(lines));
  // The area now hands out the editor's bar, so a bar pointer taken before the switch would belong
  // to the view.
  EXPECT_EQ(area.verticalScrollBar(), editor->verticalScrollBar());
  EXPECT_EQ(First_line(), 400);
  EXPECT_EQ(area.horizontalScrollBar()->value(), 60);
  EXPECT_EQ(editor->textCursor().blockNumber(), 402);
  EXPECT_EQ(area.focusProxy(), editor);
}

TEST_F(Listing_text_area_test, An_editing_key_brings_in_the_editor_and_edits_where_the_user_looks) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int line_count;
    QString line_400;
    int first_line_after;  // the editor keeps its caret in sight
  };
  const std::vector<Case> cases = {
      {Qt::Key_X, Qt::NoModifier, 1000, "xligne 400", 400},
      {Qt::Key_Backspace, Qt::NoModifier, 999, "ligne 399ligne 400", 399},
      {Qt::Key_Delete, Qt::NoModifier, 1000, "igne 400", 400},
      {Qt::Key_Return, Qt::NoModifier, 1001, "", 400},
      {Qt::Key_A, Qt::ControlModifier, 1000, "ligne 400", 400},
      {Qt::Key_Down, Qt::ShiftModifier, 1000, "ligne 400", 400},
  };
  for (const Case& c : cases) {
    // Also ends the editing begun by the previous case, so each key meets the view again.
    area.Set_text_lines(Numbered_lines(0, 1000));
    area.verticalScrollBar()->setValue(400);
    QTest::keyClick(Active(), c.key, c.modifiers);
    ASSERT_TRUE(area.Is_editing()) << c.key;
    EXPECT_EQ(area.Line_count(), c.line_count) << c.key;
    EXPECT_EQ(area.Line(c.key == Qt::Key_Backspace ? 399 : 400), c.line_400) << c.key;
    EXPECT_EQ(First_line(), c.first_line_after) << c.key;
  }
  EXPECT_TRUE(Editor()->textCursor().hasSelection());
}

TEST_F(Listing_text_area_test, Clearing_or_new_lines_after_editing_go_back_to_the_view) {
  QTest::keyClick(Active(), Qt::Key_Z);
  ASSERT_TRUE(area.Is_editing());
  EXPECT_EQ(area.Line(0), "zligne 0");
  area.Set_lines({});
  EXPECT_FALSE(area.Is_editing());
  EXPECT_EQ(area.toPlainText(), "");
  EXPECT_EQ(area.Line_count(), 0);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_TRUE(View_viewport()->isVisible());

  // Typing has to work from zero lines too, with no line for the caret to start on.
  QTest::keyClick(Active(), Qt::Key_Y);
  ASSERT_TRUE(area.Is_editing());
  area.Set_text_lines("a\nb");
  EXPECT_FALSE(area.Is_editing());
  EXPECT_EQ(area.toPlainText(), "a\nb");

  // A second editing starts from the new lines.
  QTest::keyClick(Active(), Qt::Key_End, Qt::ShiftModifier);
  ASSERT_TRUE(area.Is_editing());
  // The selection runs from the start of the first line to its end, so the caret starts at the top
  // of the new text and nothing of the earlier "y" is left.
  EXPECT_EQ(Editor()->textCursor().selectedText(), "a");
  EXPECT_EQ(area.toPlainText(), "a\nb");
}

}  // namespace
}  // namespace sorvane::testing
