#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "listing/listing_lines.h"

class QInputEvent;
class QPlainTextEdit;
class QScrollBar;
class QStackedLayout;

namespace sorvane {

class Listing_lines_view;

// The listing window's editable text area. Its lines are shown by a light view that is ready at
// once however long the listing; the user's first click in the text, or first key that edits
// or selects, brings in a real editor holding the same text at the same place, and that click
// or key then acts in it. The editor stays until the lines are next cleared or replaced.
class Listing_text_area : public QWidget {
  Q_OBJECT

 public:
  explicit Listing_text_area(QWidget* parent = nullptr);

  // The lines in UTF-8, joined by "\n" (an empty text is one empty line). They are kept as
  // they come and decoded only as they are shown.
  void Set_text_lines(std::string utf8_lines);
  // Blocks of lines, made only as they are shown.
  using Blocks = std::vector<std::shared_ptr<const Listing_lines>>;
  void Set_lines(Blocks blocks);
  // The lines held now: the editor's text once the user has edited, else the blocks given.
  Blocks Lines() const;
  void Clear();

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
