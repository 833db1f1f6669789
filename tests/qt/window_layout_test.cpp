// The windows' captions fit in the room their places leave them, whatever fonts the system has:
// CTest runs these tests a second time where fontconfig offers the DejaVu fonts only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>

#include "qt/fake_services.h"
#include "qt/form_sorvane.h"
#include "qt/help_window.h"
#include "qt/window_font.h"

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
  TForm_sorvane window(services.Services());
  QDir::setCurrent(saved);
  // Where each caption must end: at the control to its right, or at the window's edge.
  const struct {
    const char* name;
    int limit;
  } cases[] = {
      {"Label1", 56},  // Edit1
      {"Button1", 152 + 137},
      {"RadioButton_exporter_as_text", 184},
      {"RadioButton_exporter_as_html", 184},
      {"RadioButton_create_a_string_list", 184},
      {"CheckBox_parcourir_les_dossiers", 184},
      {"Label2", 184},
      {"CheckBox_ordonner", 415},
      {"CheckBox_File_size", 415},
      {"CheckBox_Time_stamp", 415},
      {"CheckBox_indiquer_la_duree", 415},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* control = window.findChild<QWidget*>(QLatin1String(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_LE(Caption_right(control), c.limit);
  }
}

TEST(Window_layout, HelpNotesStayInTheirWindowAndClearOfThePicture) {
  TForm_Aide window;
  const auto* picture = window.findChild<QLabel*>("Image1");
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
