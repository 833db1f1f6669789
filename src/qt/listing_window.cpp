/*
 * Builds the listing dialog from Listing_frame, which gives its names, places and first text, and
 * keeps it in shape: each resize works out the text area's place anew, and each showing ends with
 * Keep_on_screen.
 */
#include "qt/listing_window.h"

#include <QResizeEvent>
#include <string>

#include "qt/window_support.h"
#include "ui/listing_window_frame.h"

namespace sorvane {

Listing_window::Listing_window(QWidget* parent)
    : QDialog(parent), text_area_(new Listing_text_area(this)) {
  setObjectName(Qt_text(Listing_frame.name));
  setWindowTitle(Qt_text(Listing_frame.title));
  setFont(Window_font());
  setSizeGripEnabled(false);
  Set_place(*this, Listing_frame.rectangle);
  Set_place(*text_area_, Listing_frame.text_area);
  text_area_->Set_text_lines(std::string(Listing_frame.design_text));
}

void Listing_window::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The area is made in the constructor's initializer list, so it exists before any resize.
  Set_place(*text_area_, Listing_frame.Text_area_in(width(), height()));
}

void Listing_window::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
