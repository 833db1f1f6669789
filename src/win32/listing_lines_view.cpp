/*
 * Draws a listing line by line, converting lines to wide text only as they are needed. Set_lines
 * and Set_font supply text and metrics; Measure hands these and the client size to the scroll
 * model, then sets both bars from it. Bars, wheel and keys lead to Scroll_to, which repaints when
 * the place has changed. Input that calls for editing goes, as the message it came in, to the
 * callback given at construction. The widest line is taken from a few candidates at first and
 * corrected as painting meets wider ones.
 */
#include "win32/listing_lines_view.h"

#include <algorithm>
#include <utility>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "win32/window_support.h"

namespace sorvane {

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_listing_lines";
// Asks for the scroll bars to follow a line found wider while painting: they are not changed
// from within the painting itself.
constexpr UINT Update_scroll_bars_message = WM_APP + 1;

// GetKeyState sets the high bit of its short while the key is down, which makes it negative. It
// tells the state as of the message being handled, not of this instant.
bool Is_pressed(int key) {
  return ::GetKeyState(key) < 0;
}

// A key that comes without a character of its own; the others come as typed characters
// (Press_of_character), which is where the edit control acts on them.
Listing_key_press Press_of_key(WPARAM key) {
  Listing_key_press press{Listing_key::Other};
  switch (key) {
    case VK_UP:
      press.key = Listing_key::Up;
      break;
    case VK_DOWN:
      press.key = Listing_key::Down;
      break;
    case VK_PRIOR:
      press.key = Listing_key::Page_up;
      break;
    case VK_NEXT:
      press.key = Listing_key::Page_down;
      break;
    case VK_LEFT:
      press.key = Listing_key::Left;
      break;
    case VK_RIGHT:
      press.key = Listing_key::Right;
      break;
    case VK_HOME:
      press.key = Listing_key::Home;
      break;
    case VK_END:
      press.key = Listing_key::End;
      break;
    case VK_INSERT:
      press.key = Listing_key::Insert;
      break;
    case VK_DELETE:
      press.key = Listing_key::Delete;
      break;
    default:
      return press;
  }
  press.shift = Is_pressed(VK_SHIFT);
  press.control = Is_pressed(VK_CONTROL);
  return press;
}

// The position a bar's thumb is dragged to, in 32 bits: the message's own holds 16, too few for
// a long listing.
int Track_position(HWND window, int bar) {
  SCROLLINFO track{};
  track.cbSize = sizeof track;
  track.fMask = SIF_TRACKPOS;
  ::GetScrollInfo(window, bar, &track);
  return track.nTrackPos;
}

}  // namespace

Listing_lines_view::Listing_lines_view(HINSTANCE instance, HWND parent, Editing_asked editing_asked)
    : editing_asked_(std::move(editing_asked)) {
  Register_window_class(instance, Window_class, Procedure);
  const HWND window =
      ::CreateWindowExW(WS_EX_CLIENTEDGE, Window_class, L"",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 0, 0, 0, 0,
                        parent, nullptr, instance, this);
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(::GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  window_.reset(window);
  // Procedure leaves the messages sent during creation to the system, WM_SIZE among them, so the
  // first measuring is done here.
  Measure();
}

Listing_lines_view::~Listing_lines_view() = default;

void Listing_lines_view::Set_lines(Listing_line_blocks::Blocks blocks) {
  lines_ = Listing_line_blocks(std::move(blocks));
  // Measure reads widest_line_ and the scroll place, so both are renewed before it runs; the bars
  // would otherwise show the former listing's.
  Measure_widest_line();
  scroll_.Scroll_to(0, 0);
  Measure();
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

// The font is borrowed: its handle is kept and selected again at each measuring and painting, so
// it must stay alive until another is set. `origin` is the gap between the client area's top-left
// corner and the text.
void Listing_lines_view::Set_font(HFONT font, POINT origin) {
  font_ = font;
  origin_ = origin;
  const HDC dc = ::GetDC(Handle());
  const HGDIOBJ former = ::SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // An edit control's tab stops: every 32 dialog units, 8 times the font's average letter,
  // as the system measures it over the Latin alphabet.
  constexpr wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{0, 0};
  ::GetTextExtentPoint32W(dc, alphabet, 52, &letters);
  // The average over the 52 letters, rounded: a total of 364 pixels gives 364 / 26 = 14, then (14
  // + 1) / 2 = 7, and so a tab of 56 pixels.
  tab_width_ = std::max<int>(1, 8 * ((letters.cx / 26 + 1) / 2));
  ::SelectObject(dc, former);
  ::ReleaseDC(Handle(), dc);
  // The height an edit control gives its lines, so that the editor that takes over shows the
  // same lines at the same places.
  line_height_ = std::max<int>(1, metrics.tmHeight);
  // At least 1, like line_height_, which Measure, Paint and Lines_in_sight divide by.
  average_char_width_ = std::max<int>(1, metrics.tmAveCharWidth);
  Measure_widest_line();
  Measure();
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

std::vector<std::wstring> Listing_lines_view::Lines_in_sight() const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  // Rounded up, so that a line cut off at the bottom counts: 100 pixels below the origin with
  // lines of 16 give (100 + 15) / 16 = 7 rows. Measure rounds down and makes its page 6.
  const auto rows = static_cast<std::size_t>(
      (std::max<LONG>(0, client.bottom - origin_.y) + line_height_ - 1) / line_height_);
  std::vector<std::wstring> shown;
  const std::size_t first = scroll_.First_line();
  for (std::size_t line = first; line < lines_.Count() && line < first + rows; ++line) {
    shown.push_back(Wide(lines_.Line(line)));
  }
  return shown;
}

// `column` counts units of the wide text, and one past the end of the line gives the place after
// its last character, since substr stops there.
POINT Listing_lines_view::Place_of(std::size_t line, std::size_t column) const {
  const std::wstring text = Wide(lines_.Line(line)).substr(0, column);
  const HDC dc = ::GetDC(Handle());
  // With no font set, the DC's own font is used and there is nothing to put back.
  const HGDIOBJ former = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
  const int width = Width_of(text, dc);
  if (former != nullptr) ::SelectObject(dc, former);
  ::ReleaseDC(Handle(), dc);
  // In client coordinates, possibly outside the view. The line numbers become signed before the
  // subtraction, so that a line two above the first shown, at 16 pixels each, lies at origin_.y -
  // 32 instead of wrapping round.
  return {
      origin_.x - scroll_.Left() + width,
      origin_.y + (static_cast<int>(line) - static_cast<int>(scroll_.First_line())) * line_height_};
}

// Measures in the font selected in `dc`, so the caller selects font_ first. A line without tabs
// takes the plain call, whose width is not confined to the 16 bits that GetTabbedTextExtentW has
// for it.
int Listing_lines_view::Width_of(const std::wstring& line, HDC dc) const {
  if (line.find(L'\t') == std::wstring::npos) {
    SIZE extent{0, 0};
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    return extent.cx;
  }
  return LOWORD(
      ::GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), 1, &tab_width_));
}

// Measures the candidates alone rather than each line of the listing. The result can therefore
// fall short until Paint draws a wider line.
void Listing_lines_view::Measure_widest_line() {
  widest_line_ = 0;
  const HDC dc = ::GetDC(Handle());
  const HGDIOBJ former = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
  for (const std::size_t index : lines_.Widest_line_candidates()) {
    widest_line_ = std::max(widest_line_, Width_of(Wide(lines_.Line(index)), dc));
  }
  if (former != nullptr) ::SelectObject(dc, former);
  ::ReleaseDC(Handle(), dc);
}

// The scroll model takes the measures of the lines and of the view, and the bars show its place.
void Listing_lines_view::Measure() {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  // The page counts whole lines and is at least 1, even in a view without height. The text's width
  // includes the origin's gap on both sides: a widest line of 600 with a gap of 4 makes 608.
  scroll_.Measure(
      {lines_.Count(),
       static_cast<std::size_t>(std::max<LONG>(1, (client.bottom - origin_.y) / line_height_)),
       widest_line_ + 2 * origin_.x, static_cast<int>(client.right), 2 * average_char_width_});
  const Listing_scroll::Measures& measured = scroll_.Measured();

  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of hiding it, so the client
  // area keeps its size and setting the bars causes no new WM_SIZE.
  vertical.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  // The range includes nMax, so 100 lines run from 0 to 99; with a page of 20 the thumb stops at
  // 80, where the last line is at the bottom.
  vertical.nMax = measured.line_count > 0 ? static_cast<int>(measured.line_count - 1) : 0;
  vertical.nPage = static_cast<UINT>(measured.lines_per_page);
  vertical.nPos = static_cast<int>(scroll_.First_line());
  ::SetScrollInfo(Handle(), SB_VERT, &vertical, TRUE);

  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof horizontal;
  horizontal.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  // Inclusive as above, but in pixels: a text 608 wide runs from 0 to 607, the view's width being
  // the page.
  horizontal.nMax = std::max(0, measured.text_width - 1);
  horizontal.nPage = static_cast<UINT>(std::max(0, measured.view_width));
  horizontal.nPos = scroll_.Left();
  ::SetScrollInfo(Handle(), SB_HORZ, &horizontal, TRUE);
}

void Listing_lines_view::Scroll_to(std::ptrdiff_t first_line, std::ptrdiff_t left) {
  // The bars below are set from the place the model reports, not from the arguments, which can lie
  // out of range: SB_PAGELEFT at the left edge asks for a negative place.
  if (!scroll_.Scroll_to(first_line, left)) return;
  ::SetScrollPos(Handle(), SB_VERT, static_cast<int>(scroll_.First_line()), TRUE);
  ::SetScrollPos(Handle(), SB_HORZ, scroll_.Left(), TRUE);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Listing_lines_view::Act(Listing_key_action action) {
  // The action is tried on a copy, so that Scroll_to still finds the old place in scroll_ and sees
  // a change. Acting on scroll_ itself would leave the bars and the picture behind.
  Listing_scroll moved = scroll_;
  if (moved.Act(action)) Scroll_to(static_cast<std::ptrdiff_t>(moved.First_line()), moved.Left());
}

void Listing_lines_view::Scroll_vertically(WORD request) {
  switch (request) {
    case SB_LINEUP:
      return Act(Listing_key_action::Line_up);
    case SB_LINEDOWN:
      return Act(Listing_key_action::Line_down);
    case SB_PAGEUP:
      return Act(Listing_key_action::Page_up);
    case SB_PAGEDOWN:
      return Act(Listing_key_action::Page_down);
    case SB_TOP:
      return Scroll_to(0, scroll_.Left());
    case SB_BOTTOM:
      return Scroll_to(static_cast<std::ptrdiff_t>(scroll_.Last_first_line()), scroll_.Left());
    // Both requests are treated alike, so the text follows the thumb during the drag and stays
    // where it is let go.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return Scroll_to(Track_position(Handle(), SB_VERT), scroll_.Left());
    default:
      return;
  }
}

void Listing_lines_view::Scroll_horizontally(WORD request) {
  const auto first = static_cast<std::ptrdiff_t>(scroll_.First_line());
  // A page sideways is the full width of the view in pixels, as last measured.
  const int page = scroll_.Measured().view_width;
  switch (request) {
    case SB_LINELEFT:
      return Act(Listing_key_action::Column_left);
    case SB_LINERIGHT:
      return Act(Listing_key_action::Column_right);
    case SB_PAGELEFT:
      return Scroll_to(first, scroll_.Left() - page);
    case SB_PAGERIGHT:
      return Scroll_to(first, scroll_.Left() + page);
    case SB_LEFT:
      return Act(Listing_key_action::Line_start);
    case SB_RIGHT:
      return Act(Listing_key_action::Line_end);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return Scroll_to(first, Track_position(Handle(), SB_HORZ));
    default:
      return;
  }
}

// Fills the background of `area` itself, since WM_ERASEBKGND is answered without erasing; skipping
// the fill would leave old text under the new.
void Listing_lines_view::Paint(HDC dc, const RECT& area) {
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ former = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  const std::size_t first_shown = scroll_.First_line();
  const int left = scroll_.Left();
  const std::size_t first = first_shown + static_cast<std::size_t>(std::max<LONG>(0, area.top)) /
                                              static_cast<std::size_t>(line_height_);
  // Rounded up to take in a line partly inside, and cut at the listing's end: a bottom of 100 with
  // lines of 16 reaches 7 lines from the first shown.
  const std::size_t last = std::min(
      lines_.Count(),
      first_shown + static_cast<std::size_t>((area.bottom + line_height_ - 1) / line_height_));
  bool grew = false;
  for (std::size_t line = first; line < last; ++line) {
    const std::wstring text = Wide(lines_.Line(line));
    // TabbedTextOutW's last argument, from which tab stops are counted, moves with the text, so
    // that columns keep their alignment when the view is scrolled sideways.
    const int top = origin_.y + static_cast<int>(line - first_shown) * line_height_;
    ::TabbedTextOutW(dc, origin_.x - left, top, text.c_str(), static_cast<int>(text.size()), 1,
                     &tab_width_, origin_.x - left);
    const int width = Width_of(text, dc);
    if (width > widest_line_) {
      widest_line_ = width;
      grew = true;
    }
  }
  if (former != nullptr) ::SelectObject(dc, former);
  // Posted once for the whole painting, however many lines were wider. It is handled after the
  // painting is over, when Measure reads the new widest_line_.
  if (grew) ::PostMessageW(Handle(), Update_scroll_bars_message, 0, 0);
}

LRESULT Listing_lines_view::On_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = Handle();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(window, &paint);
      Paint(dc, paint.rcPaint);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      ::GetClientRect(window, &client);
      // No update region comes with this message, so the whole client area is drawn into the DC
      // given.
      Paint(reinterpret_cast<HDC>(wparam), client);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painted with the lines
    case WM_SIZE:
      // The lines in a page and the view's width both come from the client size, so the model and
      // the bars are renewed before the repaint.
      Measure();
      ::InvalidateRect(window, nullptr, TRUE);
      return 0;
    case Update_scroll_bars_message:
      Measure();
      return 0;
    case WM_VSCROLL:
      Scroll_vertically(LOWORD(wparam));
      return 0;
    case WM_HSCROLL:
      Scroll_horizontally(LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL: {
      // The 3 stands if the system's setting cannot be read.
      UINT lines_a_notch = 3;
      ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_a_notch, 0);
      const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
      Scroll_to(static_cast<std::ptrdiff_t>(scroll_.First_line()) -
                    static_cast<std::ptrdiff_t>(delta) * lines_a_notch / WHEEL_DELTA,
                scroll_.Left());
      return 0;
    }
    case WM_GETDLGCODE:
      // Claims the arrows, Tab, Enter and the rest, which a dialog's message loop would otherwise
      // use to move between controls.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      const Listing_key_action action = Action_of(Press_of_key(wparam));
      if (action == Listing_key_action::Hand_to_editor) {
        // The key goes along unchanged, so that the receiver can still act on the press that asked
        // for editing.
        editing_asked_(message, wparam, lparam);
        return 0;
      }
      // Leaves the switch for DefWindowProcW, so that a key without a use here keeps its meaning
      // for the system.
      if (action == Listing_key_action::None) break;
      Act(action);
      return 0;
    }
    case WM_CHAR:
      // A WM_CHAR carries one UTF-16 unit, so a character outside the basic plane comes as two
      // messages, each judged by itself. What does not call for editing is dropped.
      if (Action_of(Press_of_character(static_cast<char32_t>(wparam))) ==
          Listing_key_action::Hand_to_editor) {
        editing_asked_(message, wparam, lparam);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      // Mouse presses and edit commands call for editing whatever the scroll place. For the mouse,
      // lparam holds the point in this window's client coordinates.
      editing_asked_(message, wparam, lparam);
      return 0;
    case WM_SETCURSOR:
      // The text gets the I-beam of an edit control, while the border and the scroll bars keep the
      // system's pointer.
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Listing_lines_view::Procedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  auto* view = Owner_of<Listing_lines_view>(handle, message, lparam);
  // Until CreateWindowExW returns, and while the window goes, the object does not hold it.
  if (view == nullptr || view->Handle() != handle) {
    if (message == WM_NCDESTROY) Forget_owner(handle);
    return ::DefWindowProcW(handle, message, wparam, lparam);
  }
  return Guarded(handle, [&] { return view->On_message(message, wparam, lparam); });
}

}  // namespace sorvane
