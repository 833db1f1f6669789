#include "qt/screen_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <initializer_list>

#include "qt/fake_services.h"
#include "qt/help_window.h"
#include "qt/listing_window.h"
#include "qt/main_window.h"

namespace sorvane::testing {
namespace {

// The main window's frame at its place: 415 x 706 and a title bar of 30 pixels.
const QRect Main_frame(330, 244, 415, 736);

TEST(Placed_within, MovesAWindowOnlyAsFarAsTheAvailableAreaAsks) {
  const struct {
    const char* screen;
    QRect available;
    QPoint place;
  } cases[] = {
      {"1920 x 1080, a panel on top", {0, 27, 1920, 1053}, {330, 244}},
      {"1366 x 768, a bar of 32 on top", {0, 32, 1366, 736}, {330, 32}},
      {"1366 x 768, a panel of 40 below", {0, 0, 1366, 728}, {330, 0}},
      {"1024 x 768, a bar of 32 on top", {0, 32, 1024, 736}, {330, 32}},
      {"800 x 600", {0, 0, 800, 600}, {330, 0}},
      {"600 x 480: the top-left corner first", {0, 0, 600, 480}, {185, 0}},
      {"400 x 300: the top-left corner first", {0, 0, 400, 300}, {0, 0}},
      {"a second screen to the right", {1920, 0, 1366, 768}, {1920, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(Placed_within(Main_frame, c.available), c.place);
  }
}

QString Text_of(const QRect& rect) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

// Each window shown on this test's screen (the offscreen platform's, smaller than the places of
// the windows ask for): it keeps its size and lies within the available area, as far as its size
// allows, its top-left corner first.
TEST(Keep_on_screen, EveryWindowIsShownWholeOnTheScreenWithItsSize) {
  const QString saved = QDir::currentPath();
  File_system_services services;
  Main_window main_window(services.Services());
  QDir::setCurrent(saved);
  Help_window help_window;
  Listing_window listing_window;
  for (QWidget* window :
       std::initializer_list<QWidget*>{&main_window, &help_window, &listing_window}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QSize size = window->size();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(window->size(), size);
    const bool fits = frame.width() <= available.width() && frame.height() <= available.height();
    if (fits) {
      EXPECT_TRUE(available.contains(frame)) << Text_of(frame).toStdString();
    } else {
      EXPECT_EQ(frame.topLeft(), Placed_within(frame, available)) << Text_of(frame).toStdString();
    }
    window->hide();
  }
}

}  // namespace
}  // namespace sorvane::testing
