/*
 * Switches one area between a light view and a plain-text editor stacked in the same layout. The
 * editing_ flag says which of the two holds the text, and the queries on lines, text and scroll
 * bars go to that one. New lines bring the view back before they are handed to it. The view's
 * Editing_asked signal goes the other way: the text is copied into the editor, the view is
 * emptied, and the event is replayed in the editor.
 */
#include "qt/listing_text_area.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <utility>

#include "qt/listing_lines_view.h"
#include "ui/text_lines.h"

namespace sorvane {

Listing_text_area::Listing_text_area(QWidget* parent)
    : QWidget(parent), layout_(new QStackedLayout(this)), view_(new Listing_lines_view(this)) {
  setObjectName(QStringLiteral("text_area"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->addWidget(view_);
  setFocusProxy(view_);
  connect(view_, &Listing_lines_view::Editing_asked, this, &Listing_text_area::Start_editing);
}

void Listing_text_area::Set_lines(Listing_line_blocks::Blocks blocks) {
  // With editing_ still true, the queries would go on answering from the old editor text.
  Show_view();
  view_->Set_lines(std::move(blocks));
}

void Listing_text_area::Set_text_lines(std::string utf8_lines) {
  Set_lines({std::make_shared<Text_lines>(std::move(utf8_lines))});
}

Listing_line_blocks::Blocks Listing_text_area::Lines() const {
  if (!editing_) return view_->Lines().Held();
  // An emptied editor gives no blocks, although its document still counts one empty block in
  // Line_count.
  if (editor_->document()->isEmpty()) return {};
  return {std::make_shared<Text_lines>(editor_->toPlainText().toStdString())};
}

QString Listing_text_area::toPlainText() const {
  if (editing_) return editor_->toPlainText();
  const std::string text = view_->Lines().Joined("\n");
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int Listing_text_area::Line_count() const {
  return editing_ ? editor_->blockCount() : view_->Line_count();
}

// In the editor, an index out of range finds an invalid block, whose text is empty.
QString Listing_text_area::Line(int index) const {
  return editing_ ? editor_->document()->findBlockByNumber(index).text() : view_->Line(index);
}

QScrollBar* Listing_text_area::horizontalScrollBar() const {
  return editing_ ? editor_->horizontalScrollBar() : view_->horizontalScrollBar();
}

QScrollBar* Listing_text_area::verticalScrollBar() const {
  return editing_ ? editor_->verticalScrollBar() : view_->verticalScrollBar();
}

void Listing_text_area::Start_editing(QInputEvent* event) {
  if (editor_ == nullptr) {
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout_->addWidget(editor_);
  }
  // Read before the view is emptied below. The vertical value serves as a line number, since
  // neither part wraps its lines.
  const int first_line = view_->verticalScrollBar()->value();
  const int left = view_->horizontalScrollBar()->value();
  // editing_ is still false here, so toPlainText reads the view.
  editor_->setPlainText(toPlainText());
  // A key typed while further down the listing acts where the user is looking, not at the top.
  editor_->setTextCursor(QTextCursor(editor_->document()->findBlockByNumber(first_line)));
  editor_->setGeometry(view_->geometry());
  layout_->setCurrentWidget(editor_);
  editing_ = true;
  setFocusProxy(editor_);
  editor_->setFocus(Qt::OtherFocusReason);
  // Set after the cursor, because placing the cursor can itself scroll the editor.
  editor_->verticalScrollBar()->setValue(first_line);
  editor_->horizontalScrollBar()->setValue(left);
  view_->Set_lines({});

  // Both parts sit at the same place with the same frame, so a click keeps its position.
  const std::unique_ptr<QEvent> same_event(event->clone());
  // A scroll area takes its keys itself but its mouse events through its viewport.
  QObject* receiver =
      event->type() == QEvent::KeyPress ? static_cast<QObject*>(editor_) : editor_->viewport();
  QCoreApplication::sendEvent(receiver, same_event.get());
  event->setAccepted(same_event->isAccepted());
}

void Listing_text_area::Show_view() {
  if (!editing_) return;
  // Asked before the switch, since hiding the editor takes the focus from it.
  const bool had_focus = editor_->hasFocus();
  editor_->clear();
  layout_->setCurrentWidget(view_);
  editing_ = false;
  setFocusProxy(view_);
  if (had_focus) view_->setFocus(Qt::OtherFocusReason);
}

}  // namespace sorvane
