#include "qt/listing_window.h"

#include <QResizeEvent>
#include <utility>

#include "qt/screen_placement.h"
#include "qt/table_geometry.h"
#include "qt/window_font.h"
#include "ui/listing_window_frame.h"

namespace sorvane {

Listing_window::Listing_window(QWidget* parent)
    : QDialog(parent), memo1_(new Listing_text_area(this)) {
  setObjectName(Qt_text(Listing_frame.name));
  setWindowTitle(Qt_text(Listing_frame.title));
  setFont(Window_font());
  setSizeGripEnabled(false);
  Set_place(*this, Listing_frame.rectangle);
  Set_place(*memo1_, Listing_frame.text_area);
}

void Listing_window::Clear_lines() {
  pending_.clear();
  pending_text_.reset();
  has_pending_lines_ = false;
  memo1_->Clear();
}

void Listing_window::Start_pending_lines() {
  if (has_pending_lines_) return;
  // The first lines since the last showing go after the lines the text area holds; after
  // Clear_lines it holds none.
  pending_ = memo1_->Lines();
  has_pending_lines_ = true;
}

void Listing_window::Add_line(std::string_view line) {
  Start_pending_lines();
  if (!pending_text_) {
    pending_text_ = std::make_shared<Text_lines>();
    pending_.push_back(pending_text_);
  }
  pending_text_->Append(line);
}

void Listing_window::Add_lines(std::shared_ptr<const Listing_lines> lines) {
  Start_pending_lines();
  pending_text_.reset();
  pending_.push_back(std::move(lines));
}

void Listing_window::Show_lines_modally() {
  if (has_pending_lines_) {
    memo1_->Set_lines(std::exchange(pending_, {}));
    pending_text_.reset();
    has_pending_lines_ = false;
  }
  exec();
}

void Listing_window::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Set_place(*memo1_, Listing_frame.Text_area_in(width(), height()));
}

void Listing_window::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
