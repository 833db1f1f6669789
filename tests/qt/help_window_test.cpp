/*
 * Checks the help window against what it is built from: its place and font, the notes laid out as
 * labels, and the picture drawn pixel for pixel. The embedded pictures and the application icon
 * are tested after it. Artwork and icons are read at run time from under SORVANE_SOURCE_DIR, so
 * the source tree must be present when the tests run.
 */
#include "qt/help_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <string>

#include "platform/libraries/jpeg_image.h"
#include "qt/embedded_pictures.h"
#include "support/temp_folder.h"
#include "ui/help_window_notes.h"

namespace sorvane::testing {
namespace {

TEST(Help_window, IsTheUsageWindowWithItsFontAndPlace) {
  Help_window window;
  EXPECT_EQ(window.objectName(), QStringLiteral("help_window"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Utilisation de Sorvane"));
  EXPECT_EQ(window.geometry(), QRect(353, 329, 665, 188));
  EXPECT_EQ(window.font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(window.font().pointSize(), 8);
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(window.minimumSize(), window.maximumSize()) << "the window can be resized";
}

TEST(Help_window, ShowsItsNotesAsTheTableGivesThem) {
  Help_window window;
  // The loop below goes through the table and would miss a label that the table does not have.
  // This count catches it.
  EXPECT_EQ(window.findChildren<QLabel*>(QRegularExpression("^Label")).size(),
            static_cast<qsizetype>(Help_window_notes().size()));
  for (const Help_note& note : Help_window_notes()) {
    SCOPED_TRACE(std::string(note.name));
    const auto* label =
        window.findChild<QLabel*>(QString::fromUtf8(note.name.data(), note.name.size()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(note.rectangle.left, note.rectangle.top));
    EXPECT_EQ(label->height(), note.rectangle.height);
    // Never cut: the note may grow to the right where the font needs it.
    EXPECT_GE(label->width(), note.rectangle.width);
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_LE(label->geometry().right(), window.width());
    EXPECT_EQ(label->text(), QString::fromUtf8(note.text.data(), note.text.size()));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
}

TEST(Help_window, DrawsThePictureUnscaledAtTheTopLeftOfImage1) {
  const std::string jpeg =
      Read_file(std::string(SORVANE_SOURCE_DIR) + "/src/qt/artwork/help_picture.jpg");
  const Rgb_image picture =
      Decode_jpeg(std::span(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()));
  // The loop below reads 32 rows of 32 pixels from the decoded bytes, so a picture of another size
  // must stop the test here.
  ASSERT_EQ(picture.width, 32);
  ASSERT_EQ(picture.height, 32);

  Help_window window;
  window.show();
  auto* image1 = window.findChild<QLabel*>(QStringLiteral("picture"));
  ASSERT_NE(image1, nullptr);
  // The label is one pixel larger each way than the picture, so its last row and column are left
  // out of the comparison.
  EXPECT_EQ(image1->geometry(), QRect(608, 8, 33, 33));

  const QImage shown = image1->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(33, 33));
  int differing = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Rows follow each other without padding, three bytes to a pixel: the pixel at x 5, y 2
      // starts at byte (2 * 32 + 5) * 3 = 207.
      const unsigned char* rgb = picture.rgb.data() + (y * 32 + x) * 3;
      if (shown.pixel(x, y) != qRgb(rgb[0], rgb[1], rgb[2])) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of Image1 that differ from the decoded picture";
  window.hide();
}

TEST(Embedded_pictures, HoldTheHelpButtonPictureAtItsSize) {
  EXPECT_EQ(Help_button_artwork().size(), QSize(23, 22));
  EXPECT_EQ(Help_window_picture().size(), QSize(32, 32));
  // An unknown name throws instead of giving an empty picture.
  EXPECT_THROW(Embedded_picture_file(QStringLiteral("no_such_picture.png")), std::runtime_error);
}

// The windows' icon is the one the menu entry shows: the icon theme's files, at each size.
TEST(Embedded_pictures, HoldTheApplicationIconAsInstalled) {
  const QIcon icon = Application_icon();
  QList<QSize> sizes;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    sizes << QSize(size, size);
    const QString installed =
        QStringLiteral(SORVANE_SOURCE_DIR "/data/icons/hicolor/%1x%1/apps/sorvane.png").arg(size);
    // Both images are brought to one format first, because QImage does not count images of
    // different formats as equal.
    EXPECT_EQ(
        icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        QImage(installed).convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << size;
  }
  // The list must match whole and in order, so a size added to the icon has to be added above as
  // well.
  EXPECT_EQ(icon.availableSizes(), sizes);
}

}  // namespace
}  // namespace sorvane::testing
