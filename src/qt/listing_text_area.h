#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "ui/listing_line_blocks.h"

class QInputEvent;
class QPlainTextEdit;
class QScrollBar;
class QStackedLayout;

namespace sorvane {

class Listing_lines_view;

// The listing window's editable text area. Its lines are shown by a light view that is ready at
// once however long the listing; the user's first click in the text, or first key that edits
// or selects, brings in a real editor holding the same text at the same place, and that click
// or key then acts in it. The editor stays until the lines are next replaced.
class Listing_text_area : public QWidget {
  Q_OBJECT

 public:
  explicit Listing_text_area(QWidget* parent = nullptr);

  // Shows the blocks' lines in the view, from the top; they are kept as they come and made
  // only as they are shown.
  void Set_lines(Listing_line_blocks::Blocks blocks);
  // The lines in UTF-8, joined by "\n" (an empty text is one empty line).
  void Set_text_lines(std::string utf8_lines);
  // The lines held now: the editor's text once the user has edited, else the blocks given.
  Listing_line_blocks::Blocks Lines() const;

  QString toPlainText() const;
  int Line_count() const;
  QString Line(int index) const;
  bool Is_editing() const { return editing_; }

  QScrollBar* horizontalScrollBar() const;
  QScrollBar* verticalScrollBar() const;

 private:
  void Start_editing(QInputEvent* event);
  void Show_view();

  QStackedLayout* layout_;
  Listing_lines_view* view_;
  QPlainTextEdit* editor_ = nullptr;  // made on the first edit, then kept for the next ones
  bool editing_ = false;
};

}  // namespace sorvane
