#pragma once

#include <QPixmap>

namespace sorvane {

// The folder tree's pictures, drawn in code, 12 x 12: a folder that shows its sub-folders, closed
// and open, and the leaf, for a folder that shows none (it has none, or they are not read yet).
QPixmap Closed_folder_picture();
QPixmap Open_folder_picture();
QPixmap Leaf_picture();

}  // namespace sorvane
