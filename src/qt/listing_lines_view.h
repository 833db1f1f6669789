#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include "ui/listing_line_blocks.h"
#include "ui/listing_scroll.h"

class QInputEvent;

namespace sorvane {

// Shows a listing's lines without building a text document: the lines are kept as they came,
// blocks of lines that make themselves when wanted (from a search's own arrays) or text in
// UTF-8, and only the lines in sight are made, decoded and drawn. A listing of a hundred
// thousand lines is then ready in a few milliseconds, where a text editor needs a good part of
// a second to lay it out, and a million lines cost no more memory than their entries. Lines are
// not wrapped; the horizontal scroll bar covers the widest line. The view does not edit: the
// first click in the text, or the first key that would change or select text
// (Listing_key_action), is handed out through Editing_asked so that an editor can take over.
class Listing_lines_view : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Listing_lines_view(QWidget* parent = nullptr);

  // Shows the blocks' lines, one block after the other, from the top.
  void Set_lines(Listing_line_blocks::Blocks blocks);
  const Listing_line_blocks& Lines() const { return lines_; }

  int Line_count() const { return static_cast<int>(lines_.Count()); }
  QString Line(int index) const;
  int Line_height() const { return line_height_; }

 signals:
  // The event is to be handed on, unchanged, to whatever takes over the editing.
  void Editing_asked(QInputEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Measure_font();
  void Measure_widest_line();
  void Update_scroll_bars();
  int Width(const QString& line) const;

  Listing_line_blocks lines_;
  Listing_scroll scroll_;
  int line_height_ = 1;
  int ascent_ = 0;
  int widest_line_ = 0;  // pixels; grows as wider lines come into sight
  bool updating_bars_ = false;
};

}  // namespace sorvane
