#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QInputEvent;

namespace sorvane {

// Shows a listing's lines without building a text document: the text is kept as it came, in
// UTF-8 and in one piece, with the start of every line, and only the lines in sight are decoded
// and drawn. A listing of a hundred thousand lines is then ready in a few milliseconds, where a
// text editor needs a good part of a second to lay it out. Lines are not wrapped; the horizontal
// scroll bar covers the widest line. The view does not edit: the first click in the text, or the
// first key that would change or select text, is handed out through Editing_asked so that an editor
// can take over.
class Listing_lines_view : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Listing_lines_view(QWidget* parent = nullptr);

  // The lines in UTF-8, joined by "\n"; an empty text is one empty line.
  void Set_text(std::string utf8_lines);
  void Clear();

  QString Text() const;
  int Line_count() const { return static_cast<int>(starts_.size()); }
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

  std::string_view Utf8_line(int index) const;

  std::string text_;
  std::vector<std::size_t> starts_;
  int line_height_ = 1;
  int ascent_ = 0;
  int widest_line_ = 0;  // pixels; grows as wider lines come into sight
};

}  // namespace sorvane
