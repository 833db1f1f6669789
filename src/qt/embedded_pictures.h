#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/libraries/jpeg_image.h"

namespace sorvane {

// Sorvane's pictures made by scripts/make-artwork.py and built into the program.

// The bytes of one of them, by its file name ("help_picture.jpg"). A name that is not built in
// throws std::runtime_error.
QByteArray Embedded_picture_file(const QString& name);

// The help window's 32 x 32 picture, decoded from its JPEG. A damaged picture throws Jpeg_error.
QImage Help_window_picture();

// The 23 x 22 picture of the main window's help button.
QPixmap Help_button_artwork();

// Sorvane's icon, the one installed in the icon theme, at each of its sizes from 16 to 256.
QIcon Application_icon();

// A decoded picture as Qt holds one.
QImage To_qimage(const Rgb_image& picture);

}  // namespace sorvane
