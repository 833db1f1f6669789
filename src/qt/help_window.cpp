/*
 * Fills the help window once, in its constructor: each note becomes a label, the labels' measured
 * widths feed the layout, and the layout then places the labels and the picture and gives the
 * window its size.
 */
#include "qt/help_window.h"

#include <QLabel>
#include <QPixmap>
#include <vector>

#include "qt/embedded_pictures.h"
#include "qt/window_support.h"
#include "ui/dpi_scaling.h"
#include "ui/help_window_notes.h"

namespace sorvane {

Help_window::Help_window(QWidget* parent) : QDialog(parent) {
  setObjectName(Qt_text(Help_frame.name));
  setWindowTitle(Qt_text(Help_frame.title));
  setFont(Window_font());

  std::vector<QLabel*> notes;
  std::vector<int> text_widths;
  for (const Help_note& note : Help_window_notes()) {
    auto* label = new QLabel(Qt_text(note.text), this);
    label->setObjectName(Qt_text(note.name));
    label->setTextFormat(Qt::PlainText);
    notes.push_back(label);
    // Measured after setFont, so that the hint is for the window's font. The widths keep the order
    // of the notes, because layout.notes is read below with the same index.
    text_widths.push_back(label->sizeHint().width());
  }
  picture_ = new QLabel(this);
  picture_->setObjectName(Qt_text(Help_frame.picture_name));
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setScaledContents(false);
  picture_->setPixmap(QPixmap::fromImage(Help_window_picture()));

  const Help_window_layout layout = Lay_out_help_window(Base_dpi, text_widths);
  for (std::size_t index = 0; index < notes.size(); ++index) {
    Set_place(*notes[index], layout.notes[index]);
  }
  Set_place(*picture_, layout.picture);
  const Control_rectangle& frame = Help_frame.rectangle;
  setGeometry(frame.left, frame.top, layout.client_width, layout.client_height);
}

void Help_window::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
