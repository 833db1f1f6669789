// The windows' captions fit in the room their places leave them, whatever fonts the system has:
// CTest runs these tests a second time where fontconfig offers the DejaVu fonts only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>

#include "qt/fake_services.h"
#include "qt/help_window.h"
#include "qt/main_window.h"
#include "qt/window_support.h"

namespace sorvane::testing {
namespace {

int Caption_right(const QWidget* control) {
  return control->x() + control->sizeHint().width();
}

TEST(Window_layout, TheWindowsFontIsTheBuiltInOne) {
  EXPECT_EQ(QFontInfo(Window_font()).family(), "Liberation Sans");
}

TEST(Window_layout, MainWindowCaptionsStopBeforeTheirNeighbours) {
  File_system_services services;
  const QString saved = QDir::currentPath();
  Main_window window(services.Services());
  QDir::setCurrent(saved);
  // Where each caption must end: at the control to its right, or at the window's edge.
  const struct {
    const char* name;
    int limit;
  } cases[] = {
      {"mask_label", 56},  // mask_box_
      {"run_button", 152 + 137}, {"text_kind_button", 184},
      {"html_kind_button", 184}, {"string_list_kind_button", 184},
      {"sub_folders_box", 184},  {"author_label", 184},
      {"ordered_box", 415},      {"size_box", 415},
      {"date_box", 415},         {"duration_box", 415},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* control = window.findChild<QWidget*>(QLatin1String(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_LE(Caption_right(control), c.limit);
  }
}

TEST(Window_layout, HelpNotesStayInTheirWindowAndClearOfThePicture) {
  Help_window window;
  const auto* picture = window.findChild<QLabel*>("picture");
  ASSERT_NE(picture, nullptr);
  const auto notes = window.findChildren<QLabel*>(QRegularExpression("^Label"));
  ASSERT_EQ(notes.size(), 6);
  for (const QLabel* note : notes) {
    SCOPED_TRACE(note->objectName().toStdString());
    const bool beside_picture = note->y() < picture->geometry().bottom();
    EXPECT_LE(Caption_right(note), beside_picture ? picture->x() : window.width());
  }
}

}  // namespace
}  // namespace sorvane::testing
