#include "qt/window_support.h"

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
