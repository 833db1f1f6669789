/*
 * Checks the title derived from an executable's path and the modal box that reports a listing
 * error by its code. The rule for the title's capital is also compared with Qt's over the whole of
 * Unicode.
 */
#include "qt/error_report.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <cstdint>
#include <sstream>

#include "listing/listing_error.h"
#include "qt/modal_answer.h"
#include "ui/application_title.h"

namespace sorvane::testing {
namespace {

TEST(Application_title, Is_the_file_name_up_to_its_first_dot_capitalised) {
  // "/opt/My.App.bin" loses its folder and everything from the first dot, which leaves "My".
  // "SORVANE.EXE" shows that the letters after the first become lower case.
  const struct {
    const char* executable;
    const char* title;
  } cases[] = {
      {"/usr/bin/sorvane", "Sorvane"}, {"C:/Programmes/SORVANE.EXE", "Sorvane"},
      {"/opt/My.App.bin", "My"},       {"/build/sorvane_Windows_Tests", "Sorvane_windows_tests"},
      {"/x/éCOLE", "École"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Application_title_of(QString::fromUtf8(c.executable)), QString::fromUtf8(c.title))
        << c.executable;
  }
}

// The title's capital is Qt's capital of every letter that has one of a single character.
TEST(Application_title, Capitals_agree_with_Qt_on_every_character) {
  std::ostringstream differing;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QList<uint> upper = QString::fromUcs4(&c, 1).toUpper().toUcs4();
    // A letter such as ß, whose capital in Qt is the two characters "SS", is not compared.
    if (upper.size() == 1 && Upper_case_letter(c) != upper.front()) {
      differing << " U+" << std::hex << static_cast<std::uint32_t>(c);
    }
  }
  EXPECT_EQ(differing.str(), "");
}

TEST(Default_error_report, Is_a_modal_stop_box_with_the_message_of_the_code) {
  for (const int code : {2, 5, 21}) {
    bool seen = false;
    When_modal_shown<QMessageBox>([&](QMessageBox* box) {
      seen = true;
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      EXPECT_EQ(box->windowTitle(), Application_title());
      EXPECT_EQ(box->text(), QString::fromStdString(Default_error_report_text(code)));
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      QTest::keyClick(box, Qt::Key_Return);
    });
    // The call blocks until the handler above closes the box. Without `seen`, a box that never
    // came up would pass unnoticed.
    Show_default_error_report(nullptr, Listing_error(code));
    EXPECT_TRUE(seen) << code;
  }
}

}  // namespace
}  // namespace sorvane::testing
