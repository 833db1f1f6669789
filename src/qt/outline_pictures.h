#pragma once

#include <QPixmap>

namespace sorvane {

// The folder tree's pictures, drawn in code, 12 x 12: a closed folder, and an open one for a folder
// that shows its sub-folders.
QPixmap Closed_folder_picture();
QPixmap Open_folder_picture();

}  // namespace sorvane
