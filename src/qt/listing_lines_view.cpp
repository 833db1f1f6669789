#include "qt/listing_lines_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "ui/text_lines.h"

namespace sorvane {

namespace {

// The empty border around the text, as a text editor's document leaves it.
constexpr int Margin = 4;

// Only the longest lines by characters are measured up front: with a proportional font a
// slightly shorter line may still be wider, and that is caught when it is drawn.
constexpr std::size_t Lines_measured_up_front = 64;

bool Moves_with_selection(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// The keys that change or select text, which only an editor can do.
bool Is_editing_key(const QKeyEvent& event) {
  for (const auto sequence : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                              QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo}) {
    if (event.matches(sequence)) return true;
  }
  const int key = event.key();
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Return ||
      key == Qt::Key_Enter) {
    return true;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if ((modifiers & Qt::ShiftModifier) && Moves_with_selection(key)) return true;
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

Listing_lines_view::Listing_lines_view(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("Listing_lines_view"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  // Both bars always, as the listing window's memo is set up, so that the text never moves
  // when a bar would come or go.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  Measure_font();
  Clear();
}

void Listing_lines_view::Set_text(std::string utf8_lines) {
  Set_lines({std::make_shared<Text_lines>(std::move(utf8_lines))});
}

void Listing_lines_view::Set_lines(Blocks blocks) {
  blocks_ = std::move(blocks);
  block_starts_.clear();
  line_count_ = 0;
  for (const auto& block : blocks_) {
    block_starts_.push_back(line_count_);
    line_count_ += block->Count();
  }
  Estimate_widest_line();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  Update_scroll_bars();
  viewport()->update();
}

void Listing_lines_view::Clear() {
  blocks_ = Blocks();
  block_starts_ = std::vector<std::size_t>();
  line_count_ = 0;
  widest_line_ = 0;
  Update_scroll_bars();
  viewport()->update();
}

QString Listing_lines_view::Text() const {
  std::string text;
  bool first = true;
  for (const auto& block : blocks_) {
    for (std::size_t index = 0; index < block->Count(); ++index) {
      if (!first) text += '\n';
      first = false;
      block->Append_line(index, text);
    }
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Listing_lines_view::Line(int index) const {
  if (index < 0 || index >= Line_count()) return {};
  const auto at = static_cast<std::size_t>(index);
  const auto block = std::upper_bound(block_starts_.begin(), block_starts_.end(), at) - 1;
  const auto which = static_cast<std::size_t>(block - block_starts_.begin());
  std::string line;
  blocks_[which]->Append_line(at - *block, line);
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void Listing_lines_view::Measure_font() {
  const QFontMetricsF metrics(font());
  line_height_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  ascent_ = static_cast<int>(std::round(metrics.ascent()));
}

void Listing_lines_view::Estimate_widest_line() {
  // Each block proposes its own longest lines; the longest of them all by bytes are measured.
  std::vector<std::pair<int, std::size_t>> candidates;  // line, and its length in bytes
  std::string line;
  for (std::size_t which = 0; which < blocks_.size(); ++which) {
    for (const std::size_t index : blocks_[which]->Longest_lines(Lines_measured_up_front)) {
      line.clear();
      blocks_[which]->Append_line(index, line);
      candidates.emplace_back(static_cast<int>(block_starts_[which] + index), line.size());
    }
  }
  widest_line_ = 0;
  for (const std::size_t chosen : Longest_of(candidates.size(), Lines_measured_up_front,
                                             [&](std::size_t i) { return candidates[i].second; })) {
    widest_line_ = std::max(widest_line_, Width(Line(candidates[chosen].first)));
  }
}

// Whole pixels dropped, as a text editor sizes its lines.
int Listing_lines_view::Width(const QString& line) const {
  return static_cast<int>(QFontMetricsF(font()).horizontalAdvance(line));
}

int Listing_lines_view::Lines_per_page() const {
  return std::max(1, (viewport()->height() - 2 * Margin) / line_height_);
}

void Listing_lines_view::Update_scroll_bars() {
  QScrollBar* vertical = verticalScrollBar();
  const int page = Lines_per_page();
  vertical->setSingleStep(1);
  vertical->setPageStep(page);
  vertical->setRange(0, std::max(0, Line_count() - page));
  QScrollBar* horizontal = horizontalScrollBar();
  const int width = viewport()->width();
  horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
  horizontal->setPageStep(width);
  horizontal->setRange(0, std::max(0, widest_line_ + 2 * Margin - width));
}

void Listing_lines_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const QRect area = event->rect();
  const int first_shown = verticalScrollBar()->value();
  // As in a text editor, the top margin belongs to the first line: once scrolled, the first line
  // in sight starts at the very top.
  const int top = first_shown == 0 ? Margin : 0;
  const int top_of_area = std::max(0, (area.top() - top) / line_height_);
  const int bottom_of_area = (area.bottom() - top) / line_height_ + 1;
  const int first = first_shown + top_of_area;
  const int last = std::min(Line_count(), first_shown + bottom_of_area);
  const int x = Margin - horizontalScrollBar()->value();
  bool grew = false;
  for (int line = first; line < last; ++line) {
    const QString text = Line(line);
    const int y = top + (line - first_shown) * line_height_;
    painter.drawText(x, y + ascent_, text);
    const int width = Width(text);
    if (width > widest_line_) {
      widest_line_ = width;
      grew = true;
    }
  }
  // The scroll bars are not changed while painting: a bar that appears resizes the viewport.
  if (grew)
    QMetaObject::invokeMethod(this, &Listing_lines_view::Update_scroll_bars, Qt::QueuedConnection);
}

void Listing_lines_view::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Update_scroll_bars();
}

void Listing_lines_view::keyPressEvent(QKeyEvent* event) {
  if (Is_editing_key(*event)) {
    emit Editing_asked(event);
    return;
  }
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Up:
      vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Left:
      horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_Home:
      if (control) vertical->triggerAction(QAbstractSlider::SliderToMinimum);
      horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case Qt::Key_End:
      if (control) vertical->triggerAction(QAbstractSlider::SliderToMaximum);
      horizontal->triggerAction(control ? QAbstractSlider::SliderToMinimum
                                        : QAbstractSlider::SliderToMaximum);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void Listing_lines_view::mousePressEvent(QMouseEvent* event) {
  emit Editing_asked(event);
}

void Listing_lines_view::mouseDoubleClickEvent(QMouseEvent* event) {
  emit Editing_asked(event);
}

void Listing_lines_view::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    Measure_font();
    Estimate_widest_line();
    Update_scroll_bars();
    viewport()->update();
  }
}

void Listing_lines_view::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace sorvane
