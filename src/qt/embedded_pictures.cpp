/*
 * Gives the program's built-in pictures as Qt objects. Embedded_picture_file fetches the raw bytes
 * from the compiled-in resources, registering these on its first call, and the help and icon
 * functions decode what it returns: PNG through Qt, JPEG through Decode_jpeg and To_qimage. A
 * missing or undecodable picture ends in an exception.
 */
#include "qt/embedded_pictures.h"

#include <QFile>

#include <cstring>
#include <span>
#include <stdexcept>

// The pictures are compiled into a static library: a program gets them only if something
// refers to their registration, which this does.
static void Register_embedded_pictures() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, hence a function at global scope.
  Q_INIT_RESOURCE(embedded_pictures);
}

namespace sorvane {

QByteArray Embedded_picture_file(const QString& name) {
  // The static's initialiser runs once, even with several threads calling.
  static const bool registered = (Register_embedded_pictures(), true);
  (void)registered;
  QFile file(QStringLiteral(":/pictures/") + name);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("no built-in picture named " + name.toStdString());
  }
  return file.readAll();
}

QImage Help_window_picture() {
  const QByteArray bytes = Embedded_picture_file(QStringLiteral("help_picture.jpg"));
  return To_qimage(Decode_jpeg(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size()))));
}

QPixmap Help_button_artwork() {
  QPixmap picture;
  if (!picture.loadFromData(Embedded_picture_file(QStringLiteral("help_button.png")), "PNG")) {
    throw std::runtime_error("the help button's picture cannot be read");
  }
  return picture;
}

QIcon Application_icon() {
  QIcon icon;
  // One missing or unreadable size fails the whole icon.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap picture;
    const QString name = QStringLiteral("icon/%1.png").arg(size);
    if (!picture.loadFromData(Embedded_picture_file(name), "PNG")) {
      throw std::runtime_error("the application's icon cannot be read");
    }
    icon.addPixmap(picture);
  }
  return icon;
}

QImage To_qimage(const Rgb_image& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB888);
  // Three bytes a pixel: a row 23 pixels wide takes 69 bytes packed but 72 in the QImage, so the
  // rows are copied one by one.
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
  // Qt pads its rows to four bytes; the decoded rows are packed.
  for (int row = 0; row < picture.height; ++row) {
    std::memcpy(image.scanLine(row), picture.rgb.data() + row * row_bytes, row_bytes);
  }
  return image;
}

}  // namespace sorvane
