#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_lines.h"

class QInputEvent;

namespace sorvane {

// Shows a listing's lines without building a text document: the lines are kept as they came,
// blocks of lines that make themselves when wanted (from a search's own arrays) or text in
// UTF-8, and only the lines in sight are made, decoded and drawn. A listing of a hundred
// thousand lines is then ready in a few milliseconds, where a text editor needs a good part of
// a second to lay it out, and a million lines cost no more memory than their entries. Lines are not
// wrapped; the horizontal scroll bar covers the widest line. The view does not edit: the first
// click in the text, or the first key that would change or select text, is handed out through
// Editing_asked so that an editor can take over.
class Listing_lines_view : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Listing_lines_view(QWidget* parent = nullptr);

  // The lines in UTF-8, joined by "\n"; an empty text is one empty line.
  void Set_text(std::string utf8_lines);
  // The blocks' lines, one block after the other.
  using Blocks = std::vector<std::shared_ptr<const Listing_lines>>;
  void Set_lines(Blocks blocks);
  const Blocks& Lines() const { return blocks_; }
  void Clear();

  // The whole text, the lines joined by "\n".
  QString Text() const;
  int Line_count() const { return static_cast<int>(line_count_); }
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
  void Estimate_widest_line();
  void Update_scroll_bars();
  int Lines_per_page() const;
  int Width(const QString& line) const;

  Blocks blocks_;
  std::vector<std::size_t> block_starts_;  // the index of each block's first line
  std::size_t line_count_ = 0;
  int line_height_ = 1;
  int ascent_ = 0;
  int widest_line_ = 0;  // pixels; grows as wider lines come into sight
};

}  // namespace sorvane
