#include "windows/form_du_listing.h"

#include <QResizeEvent>
#include <utility>

#include "windows/screen_placement.h"
#include "windows/window_font.h"

namespace sorvane {

namespace {
// The text area's place at the window's design size; it keeps these margins on every side.
constexpr int Memo_left = 8;
constexpr int Memo_top = 8;
constexpr int Right_margin = 525 - (8 + 497);
constexpr int Bottom_margin = 550 - (8 + 497);
}  // namespace

TForm_du_listing::TForm_du_listing(QWidget* parent)
    : QDialog(parent), memo1_(new Listing_text_area(this)) {
  setObjectName(QStringLiteral("Form_du_listing"));
  setWindowTitle(QStringLiteral("Liste du répertoire sélectionné"));
  setFont(Window_font());
  setSizeGripEnabled(false);
  setGeometry(932, 231, 525, 550);
  memo1_->setGeometry(Memo_left, Memo_top, 497, 497);
}

void TForm_du_listing::Clear_lines() {
  pending_text_.clear();
  has_pending_lines_ = false;
  memo1_->Clear();
}

void TForm_du_listing::Add_line(std::string_view line) {
  if (!has_pending_lines_) {
    // The first line since the last showing goes after the lines the text area holds; after
    // Clear_lines it holds none.
    if (memo1_->Line_count() > 0) {
      pending_text_ = memo1_->toPlainText().toStdString();
      pending_text_ += '\n';
    }
    has_pending_lines_ = true;
  } else {
    pending_text_ += '\n';
  }
  pending_text_.append(line);
}

void TForm_du_listing::Show_lines_modally() {
  if (has_pending_lines_) {
    // Handed over as they are: the text area decodes only the lines in sight.
    memo1_->Set_text_lines(std::move(pending_text_));
    pending_text_ = std::string();
    has_pending_lines_ = false;
  }
  exec();
}

void TForm_du_listing::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  memo1_->setGeometry(Memo_left, Memo_top, width() - Memo_left - Right_margin,
                      height() - Memo_top - Bottom_margin);
}

void TForm_du_listing::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
