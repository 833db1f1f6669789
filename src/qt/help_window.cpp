#include "qt/help_window.h"

#include <QLabel>
#include <QPixmap>

#include "qt/embedded_pictures.h"
#include "qt/screen_placement.h"
#include "qt/table_geometry.h"
#include "qt/window_font.h"
#include "ui/help_window_notes.h"

namespace sorvane {

Help_window::Help_window(QWidget* parent) : QDialog(parent) {
  setObjectName(Qt_text(Help_frame.name));
  setWindowTitle(Qt_text(Help_frame.title));
  setFont(Window_font());
  Set_place(*this, Help_frame.rectangle);

  for (const Help_note& note : Help_window_notes()) {
    auto* label = new QLabel(Qt_text(note.text), this);
    label->setObjectName(Qt_text(note.name));
    label->setTextFormat(Qt::PlainText);
    Set_place(*label, note.rectangle);
    Widen_to_caption(label);
  }

  Image1 = new QLabel(this);
  Image1->setObjectName(Qt_text(Help_frame.picture_name));
  Set_place(*Image1, Help_frame.picture);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setScaledContents(false);
  Image1->setPixmap(QPixmap::fromImage(Help_window_picture()));
}

void Help_window::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
