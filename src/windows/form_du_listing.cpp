#include "windows/form_du_listing.h"

#include <QPlainTextEdit>
#include <QResizeEvent>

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
    : QDialog(parent), memo1_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("Form_du_listing"));
  setWindowTitle(QStringLiteral("Liste du répertoire sélectionné"));
  setFont(Window_font());
  setSizeGripEnabled(false);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo1_->setPlainText(QStringLiteral("Memo1"));
  setGeometry(932, 231, 525, 550);
  memo1_->setGeometry(Memo_left, Memo_top, 497, 497);
}

void TForm_du_listing::Clear_lines() {
  pending_text_.clear();
  has_pending_lines_ = false;
  memo1_->clear();
}

void TForm_du_listing::Add_line(std::string_view line) {
  if (has_pending_lines_) pending_text_ += '\n';
  pending_text_.append(line);
  has_pending_lines_ = true;
}

void TForm_du_listing::Show_lines_modally() {
  memo1_->setPlainText(
      QString::fromUtf8(pending_text_.data(), static_cast<qsizetype>(pending_text_.size())));
  exec();
}

void TForm_du_listing::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  memo1_->setGeometry(Memo_left, Memo_top, width() - Memo_left - Right_margin,
                      height() - Memo_top - Bottom_margin);
}

}  // namespace sorvane
