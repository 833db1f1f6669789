/*
 * Paints a listing as read-only text that can be scrolled. The scroll model keeps the position and
 * the bars mirror it: keys change the model, which then updates the bars, while a bar moved by the
 * user is written back to the model in scrollContentsBy. The flag updating_bars_ keeps the two
 * directions apart. Mouse presses, and keys whose action is Hand_to_editor, leave as
 * Editing_asked. The line height and the widest line feed the bars, so both are measured before
 * Update_scroll_bars.
 */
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
#include <utility>

namespace sorvane {

namespace {

// The empty border around the text, as a text editor's document leaves it.
constexpr int Margin = 4;

Listing_key Listing_key_of(int key) {
  switch (key) {
    case Qt::Key_Up:
      return Listing_key::Up;
    case Qt::Key_Down:
      return Listing_key::Down;
    case Qt::Key_PageUp:
      return Listing_key::Page_up;
    case Qt::Key_PageDown:
      return Listing_key::Page_down;
    case Qt::Key_Left:
      return Listing_key::Left;
    case Qt::Key_Right:
      return Listing_key::Right;
    case Qt::Key_Home:
      return Listing_key::Home;
    case Qt::Key_End:
      return Listing_key::End;
    case Qt::Key_Insert:
      return Listing_key::Insert;
    case Qt::Key_Delete:
      return Listing_key::Delete;
    case Qt::Key_Backspace:
      return Listing_key::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Listing_key::Return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Listing_key::Tab;
    default:
      return key >= Qt::Key_A && key <= Qt::Key_Z ? Listing_key::Letter : Listing_key::Other;
  }
}

// The letter is stored in upper case whatever was typed. Ctrl+C stays a Letter with 'C' and
// returns early; a plain c goes on and becomes Text, since what it types is printable. A key that
// types nothing, such as F5, stays Other.
Listing_key_press Press_of(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  Listing_key_press press{Listing_key_of(event.key())};
  press.shift = modifiers & Qt::ShiftModifier;
  press.control = modifiers & Qt::ControlModifier;
  press.alt = modifiers & (Qt::AltModifier | Qt::MetaModifier);
  if (press.key == Listing_key::Letter) {
    press.letter = static_cast<char>('A' + (event.key() - Qt::Key_A));
    if (press.control) return press;
  }
  if (press.key == Listing_key::Letter || press.key == Listing_key::Other) {
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint()) press.key = Listing_key::Text;
  }
  return press;
}

}  // namespace

Listing_lines_view::Listing_lines_view(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("lines_view"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  // Both bars always, as the editor that takes over is set up, so that the text never moves
  // when a bar would come or go.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  Measure_font();
  Update_scroll_bars();
}

void Listing_lines_view::Set_lines(Listing_line_blocks::Blocks blocks) {
  lines_ = Listing_line_blocks(std::move(blocks));
  Measure_widest_line();
  scroll_.Scroll_to(0, 0);
  Update_scroll_bars();
  viewport()->update();
}

QString Listing_lines_view::Line(int index) const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (index < 0) return {};
  const std::string line = lines_.Line(static_cast<std::size_t>(index));
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void Listing_lines_view::Measure_font() {
  const QFontMetricsF metrics(font());
  // Rounded up so that neighbouring lines keep their full spacing, 15.2 becoming 16, and at least
  // 1 because it is used as a divisor.
  line_height_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  ascent_ = static_cast<int>(std::round(metrics.ascent()));
}

void Listing_lines_view::Measure_widest_line() {
  widest_line_ = 0;
  // Measures the candidates instead of going through every line; paintEvent corrects the width
  // when it meets a wider line.
  for (const std::size_t index : lines_.Widest_line_candidates()) {
    widest_line_ = std::max(widest_line_, Width(Line(static_cast<int>(index))));
  }
}

// Whole pixels dropped, as a text editor sizes its lines.
int Listing_lines_view::Width(const QString& line) const {
  return static_cast<int>(QFontMetricsF(font()).horizontalAdvance(line));
}

// The scroll bars show the place that the scroll model keeps.
void Listing_lines_view::Update_scroll_bars() {
  const int width = viewport()->width();
  // The bars' own changes below are not the user's moves.
  const bool was_updating = std::exchange(updating_bars_, true);
  // A viewport 408 pixels high with lines of 16 gives (408 - 8) / 16 = 25 lines per page. The
  // lower limit of 1 covers a viewport too small for a line.
  scroll_.Measure(
      {lines_.Count(),
       static_cast<std::size_t>(std::max(1, (viewport()->height() - 2 * Margin) / line_height_)),
       widest_line_ + 2 * Margin, width, std::max(1, fontMetrics().averageCharWidth() * 2)});
  QScrollBar* vertical = verticalScrollBar();
  vertical->setSingleStep(1);
  vertical->setPageStep(static_cast<int>(scroll_.Measured().lines_per_page));
  // The range is set before the value because setValue clamps to the range in force.
  vertical->setRange(0, static_cast<int>(scroll_.Last_first_line()));
  vertical->setValue(static_cast<int>(scroll_.First_line()));
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setSingleStep(scroll_.Measured().column_step);
  horizontal->setPageStep(width);
  horizontal->setRange(0, scroll_.Last_left());
  horizontal->setValue(scroll_.Left());
  // Puts back the earlier value rather than false, so that a nested call leaves the outer one
  // guarded.
  updating_bars_ = was_updating;
}

void Listing_lines_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const QRect area = event->rect();
  const int first_shown = static_cast<int>(scroll_.First_line());
  // As in a text editor, the top margin belongs to the first line: once scrolled, the first line
  // in sight starts at the very top.
  const int top = first_shown == 0 ? Margin : 0;
  const int top_of_area = std::max(0, (area.top() - top) / line_height_);
  const int bottom_of_area = (area.bottom() - top) / line_height_ + 1;
  const int first = first_shown + top_of_area;
  const int last = std::min(Line_count(), first_shown + bottom_of_area);
  const int x = Margin - scroll_.Left();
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
  // The scroll bars are not changed while painting: a bar that changes resizes the viewport.
  if (grew)
    QMetaObject::invokeMethod(this, &Listing_lines_view::Update_scroll_bars, Qt::QueuedConnection);
}

void Listing_lines_view::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Update_scroll_bars();
}

void Listing_lines_view::keyPressEvent(QKeyEvent* event) {
  const Listing_key_action action = Action_of(Press_of(*event));
  if (action == Listing_key_action::Hand_to_editor) {
    // The event is passed by pointer and lives only during this call, so a receiver has to be
    // connected directly, not queued.
    emit Editing_asked(event);
    return;
  }
  if (action == Listing_key_action::None) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // No repaint is asked for here: a bar whose value changes leads to scrollContentsBy, which does
  // it. The key is accepted even when Act returns false, so it does not travel on to the parent.
  if (scroll_.Act(action)) Update_scroll_bars();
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
    Measure_widest_line();
    Update_scroll_bars();
    viewport()->update();
  }
}

// The scroll bars moved (a drag, the wheel, a click on a bar): the model follows them.
void Listing_lines_view::scrollContentsBy(int, int) {
  // Update_scroll_bars moves the vertical bar before the horizontal one; reading both at that
  // moment would write the old left position back into the model.
  if (!updating_bars_) {
    scroll_.Scroll_to(verticalScrollBar()->value(), horizontalScrollBar()->value());
  }
  viewport()->update();
}

}  // namespace sorvane
