/*
 * Checks the window that shows a listing in its text area. Lines are gathered through Lines(), by
 * Clear, Add_line and Add_lines, and Show_modally then puts them on screen. That call returns only
 * once the window is closed, so each test sets up a closing answer before it. The text area keeps
 * its content after closing, which later checks and later showings build on.
 */
#include "qt/listing_window.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <string>

#include "qt/modal_answer.h"
#include "support/counted_lines.h"

namespace sorvane::testing {
namespace {

TEST(Listing_window, Starts_with_its_design_text_place_and_caption) {
  Listing_window window;
  EXPECT_EQ(window.objectName(), "listing_window");
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Liste du répertoire sélectionné"));
  EXPECT_EQ(window.geometry(), QRect(932, 231, 525, 550));
  EXPECT_EQ(window.font().family(), "MS Sans Serif");
  Listing_text_area* memo = window.Text_area();
  EXPECT_EQ(memo->objectName(), "text_area");
  // This placeholder is real content: it stays in front of added lines until Clear is called.
  EXPECT_EQ(memo->toPlainText(), "Memo1");
  EXPECT_EQ(memo->geometry(), QRect(8, 8, 497, 497));
  EXPECT_FALSE(memo->Is_editing());
}

TEST(Listing_window, Shows_both_scroll_bars_however_short_the_listing_and_while_editing) {
  Listing_window window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Listing_text_area* memo = window.Text_area();
  EXPECT_TRUE(memo->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
  // Typing swaps the view for the editor, which has bars of its own, so both are checked again.
  QTest::keyClick(memo->focusProxy(), Qt::Key_A);
  ASSERT_TRUE(memo->Is_editing());
  EXPECT_TRUE(memo->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
}

TEST(Listing_window, Text_area_keeps_its_margins_as_the_window_is_resized) {
  Listing_window window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const QSize size : {QSize(800, 700), QSize(300, 200), QSize(525, 550)}) {
    window.resize(size);
    // The margins are fixed: 525 x 550 gives 497 x 497, the design size, and 300 x 200 gives 272 x
    // 147. The last size returns to the design, which shows that no rounding builds up.
    EXPECT_EQ(window.Text_area()->geometry(), QRect(8, 8, size.width() - 28, size.height() - 53))
        << size.width() << "x" << size.height();
  }
}

TEST(Listing_window, Shows_the_gathered_lines_modally_and_keeps_them_once_closed) {
  Listing_window window;
  // Clear empties the text area at once, without waiting for a showing.
  window.Lines().Clear();
  EXPECT_EQ(window.Text_area()->toPlainText(), "");
  window.Lines().Add_line("première ligne");
  window.Lines().Add_line(std::string(300, 'x'));
  window.Lines().Add_line("");
  window.Lines().Add_line("fin");
  QString shown;
  int shown_lines = 0;
  bool horizontal_scroll = false;
  When_modal_shown<Listing_window>([&](Listing_window* listing) {
    shown = listing->Text_area()->toPlainText();
    shown_lines = listing->Text_area()->Line_count();
    horizontal_scroll = listing->Text_area()->horizontalScrollBar()->maximum() > 0;
    listing->close();
  });
  window.Lines().Show_modally();
  const QString expected =
      QString::fromUtf8("première ligne\n") + QString(300, 'x') + QStringLiteral("\n\nfin");
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(shown_lines, 4);  // the long line runs on to the right, unwrapped
  EXPECT_TRUE(horizontal_scroll);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Text_area()->toPlainText(), expected);
}

TEST(Listing_window, Takes_a_long_listing_in_one_piece) {
  Listing_window window;
  window.Lines().Clear();
  for (int i = 0; i < 100000; ++i) window.Lines().Add_line("fichier_" + std::to_string(i) + ".mp3");
  When_modal_shown<Listing_window>([](Listing_window* listing) { listing->close(); });
  window.Lines().Show_modally();
  EXPECT_EQ(window.Text_area()->Line_count(), 100000);
  EXPECT_EQ(window.Text_area()->Line(99999), "fichier_99999.mp3");
}

TEST(Listing_window, Makes_only_the_lines_in_sight_of_a_listing_made_when_wanted) {
  Listing_window window;
  // The test keeps its own share of the lines so that it can read their `made` count after the
  // window has shown them.
  auto lines = std::make_shared<Counted_lines>();
  window.Lines().Clear();
  window.Lines().Add_line("Nom du disque : /musique/a");
  window.Lines().Add_lines(lines);
  window.Lines().Add_line("Nom du disque : /musique/b");
  int shown_lines = 0;
  When_modal_shown<Listing_window>([&](Listing_window* listing) {
    shown_lines = listing->Text_area()->Line_count();
    listing->close();
  });
  window.Lines().Show_modally();
  // A million lines from the counted block plus the two headings. The block fills indexes 1 to
  // 1,000,000, so the second heading is at 1,000,001.
  EXPECT_EQ(shown_lines, 1'000'002);
  // Neither counting the lines nor showing the window may make the whole block. The limit leaves
  // ample room for what fits on screen.
  EXPECT_LT(lines->made, 500) << "the lines out of sight were made too";
  EXPECT_EQ(window.Text_area()->Line(1), "piste 0.mp3");
  EXPECT_EQ(window.Text_area()->Line(1'000'001), "Nom du disque : /musique/b");
}

TEST(Listing_window, Lines_added_without_clearing_go_after_the_lines_in_the_text_area) {
  Listing_window window;
  window.Lines().Add_line("un");
  When_modal_shown<Listing_window>([](Listing_window* listing) { listing->close(); });
  window.Lines().Show_modally();
  EXPECT_EQ(window.Text_area()->toPlainText(), "Memo1\nun");
  window.Lines().Add_line("deux");
  When_modal_shown<Listing_window>([](Listing_window* listing) { listing->close(); });
  window.Lines().Show_modally();
  EXPECT_EQ(window.Text_area()->toPlainText(), "Memo1\nun\ndeux");
  // Nothing was added since the last showing, so the text must stay the same: gathered lines go
  // into the text area once and aren't repeated.
  When_modal_shown<Listing_window>([](Listing_window* listing) { listing->close(); });
  window.Lines().Show_modally();
  EXPECT_EQ(window.Text_area()->toPlainText(), "Memo1\nun\ndeux");
}

}  // namespace
}  // namespace sorvane::testing
