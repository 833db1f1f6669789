#include "win32/listing_lines_view.h"

#include <algorithm>
#include <utility>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

using help_and_listing::Guarded;
using help_and_listing::Owner_of;
using help_and_listing::Register_window_class;

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_listing_lines";
// Asks for the scroll bars to follow a line found wider while painting: they are not changed
// from within the painting itself.
constexpr UINT Update_scroll_bars_message = WM_APP + 1;

// Only the longest lines by bytes are measured up front: with a proportional font a slightly
// shorter line may still be wider, and that is caught when it is drawn.
constexpr std::size_t Lines_measured_up_front = 64;

bool Is_pressed(int key) {
  return GetKeyState(key) < 0;
}

bool Moves_the_caret(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

// The keys, without a character of their own, that change or select text.
bool Is_editing_key(WPARAM key) {
  if (key == VK_DELETE) return true;
  const bool shift = Is_pressed(VK_SHIFT);
  // Shift+Insert pastes; Shift with a move selects.
  return shift && (key == VK_INSERT || Moves_the_caret(key));
}

// The characters that an editor would insert or act on: printable ones, Backspace, Tab,
// Return, and the control keys of select all, paste, cut and undo.
bool Is_editing_character(WPARAM character) {
  switch (character) {
    case 0x01:  // Ctrl+A
    case '\b':
    case '\t':
    case '\r':
    case 0x16:  // Ctrl+V
    case 0x18:  // Ctrl+X
    case 0x1A:  // Ctrl+Z
      return true;
    default:
      return character >= 0x20 && character != 0x7F;
  }
}

}  // namespace

Listing_lines_view::Listing_lines_view(HINSTANCE instance, HWND parent, Editing_asked editing_asked)
    : editing_asked_(std::move(editing_asked)) {
  Register_window_class(instance, Window_class, Procedure);
  const HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, Window_class, L"",
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                                      0, 0, 0, 0, parent, nullptr, instance, this);
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  window_.reset(window);
  Update_scroll_bars();
}

Listing_lines_view::~Listing_lines_view() = default;

void Listing_lines_view::Set_lines(Listing_line_blocks lines) {
  lines_ = std::move(lines);
  first_line_ = 0;
  left_ = 0;
  Measure_widest_line();
  Update_scroll_bars();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Listing_lines_view::Set_font(HFONT font, POINT origin) {
  font_ = font;
  origin_ = origin;
  const HDC dc = GetDC(Handle());
  const HGDIOBJ former = SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // An edit control's tab stops: every 32 dialog units, 8 times the font's average letter,
  // as the system measures it over the Latin alphabet.
  constexpr wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{0, 0};
  GetTextExtentPoint32W(dc, alphabet, 52, &letters);
  tab_width_ = std::max<int>(1, 8 * ((letters.cx / 26 + 1) / 2));
  SelectObject(dc, former);
  ReleaseDC(Handle(), dc);
  // The height an edit control gives its lines, so that the editor that takes over shows the
  // same lines at the same places.
  line_height_ = std::max<int>(1, metrics.tmHeight);
  average_char_width_ = std::max<int>(1, metrics.tmAveCharWidth);
  Measure_widest_line();
  Update_scroll_bars();
  InvalidateRect(Handle(), nullptr, TRUE);
}

std::vector<std::wstring> Listing_lines_view::Lines_in_sight() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  const auto rows = static_cast<std::size_t>(
      (std::max<LONG>(0, client.bottom - origin_.y) + line_height_ - 1) / line_height_);
  std::vector<std::wstring> shown;
  for (std::size_t line = first_line_; line < lines_.Count() && line < first_line_ + rows; ++line) {
    shown.push_back(Wide(lines_.Line(line)));
  }
  return shown;
}

POINT Listing_lines_view::Place_of(std::size_t line, std::size_t column) const {
  const std::wstring text = Wide(lines_.Line(line)).substr(0, column);
  const HDC dc = GetDC(Handle());
  const HGDIOBJ former = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  const int width = Width_of(text, dc);
  if (former != nullptr) SelectObject(dc, former);
  ReleaseDC(Handle(), dc);
  return {origin_.x - left_ + width,
          origin_.y + (static_cast<int>(line) - static_cast<int>(first_line_)) * line_height_};
}

int Listing_lines_view::Width_of(const std::wstring& line, HDC dc) const {
  if (line.find(L'\t') == std::wstring::npos) {
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    return extent.cx;
  }
  return LOWORD(
      GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), 1, &tab_width_));
}

void Listing_lines_view::Measure_widest_line() {
  widest_line_ = 0;
  const HDC dc = GetDC(Handle());
  const HGDIOBJ former = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  for (const std::size_t index : lines_.Longest_lines(Lines_measured_up_front)) {
    widest_line_ = std::max(widest_line_, Width_of(Wide(lines_.Line(index)), dc));
  }
  if (former != nullptr) SelectObject(dc, former);
  ReleaseDC(Handle(), dc);
}

int Listing_lines_view::Client_width() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return client.right;
}

std::size_t Listing_lines_view::Lines_per_page() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return static_cast<std::size_t>(std::max<LONG>(1, (client.bottom - origin_.y) / line_height_));
}

std::size_t Listing_lines_view::Last_first_line() const {
  const std::size_t page = Lines_per_page();
  return lines_.Count() > page ? lines_.Count() - page : 0;
}

void Listing_lines_view::Update_scroll_bars() {
  first_line_ = std::min(first_line_, Last_first_line());
  const int text_width = widest_line_ + 2 * origin_.x;
  left_ = std::clamp(left_, 0, std::max(0, text_width - Client_width()));

  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  vertical.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  vertical.nMax = lines_.Count() > 0 ? static_cast<int>(lines_.Count() - 1) : 0;
  vertical.nPage = static_cast<UINT>(Lines_per_page());
  vertical.nPos = static_cast<int>(first_line_);
  SetScrollInfo(Handle(), SB_VERT, &vertical, TRUE);

  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof horizontal;
  horizontal.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  horizontal.nMax = std::max(0, text_width - 1);
  horizontal.nPage = static_cast<UINT>(std::max(0, Client_width()));
  horizontal.nPos = left_;
  SetScrollInfo(Handle(), SB_HORZ, &horizontal, TRUE);
}

void Listing_lines_view::Scroll_to(std::ptrdiff_t first_line, int left) {
  const auto last_first = static_cast<std::ptrdiff_t>(Last_first_line());
  const auto new_first =
      static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(first_line, 0, last_first));
  const int new_left =
      std::clamp(left, 0, std::max<int>(0, widest_line_ + 2 * origin_.x - Client_width()));
  if (new_first == first_line_ && new_left == left_) return;
  first_line_ = new_first;
  left_ = new_left;
  SetScrollPos(Handle(), SB_VERT, static_cast<int>(first_line_), TRUE);
  SetScrollPos(Handle(), SB_HORZ, left_, TRUE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Listing_lines_view::Scroll_vertically(WORD request) {
  const auto first = static_cast<std::ptrdiff_t>(first_line_);
  const auto page = static_cast<std::ptrdiff_t>(Lines_per_page());
  switch (request) {
    case SB_LINEUP:
      return Scroll_to(first - 1, left_);
    case SB_LINEDOWN:
      return Scroll_to(first + 1, left_);
    case SB_PAGEUP:
      return Scroll_to(first - page, left_);
    case SB_PAGEDOWN:
      return Scroll_to(first + page, left_);
    case SB_TOP:
      return Scroll_to(0, left_);
    case SB_BOTTOM:
      return Scroll_to(static_cast<std::ptrdiff_t>(Last_first_line()), left_);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit position: the message's own holds 16 bits, too few for a long listing.
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), SB_VERT, &bar);
      return Scroll_to(bar.nTrackPos, left_);
    }
    default:
      return;
  }
}

void Listing_lines_view::Scroll_horizontally(WORD request) {
  const int step = 2 * average_char_width_;
  const int page = Client_width();
  const auto first = static_cast<std::ptrdiff_t>(first_line_);
  switch (request) {
    case SB_LINELEFT:
      return Scroll_to(first, left_ - step);
    case SB_LINERIGHT:
      return Scroll_to(first, left_ + step);
    case SB_PAGELEFT:
      return Scroll_to(first, left_ - page);
    case SB_PAGERIGHT:
      return Scroll_to(first, left_ + page);
    case SB_LEFT:
      return Scroll_to(first, 0);
    case SB_RIGHT:
      return Scroll_to(first, widest_line_ + 2 * origin_.x);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), SB_HORZ, &bar);
      return Scroll_to(first, bar.nTrackPos);
    }
    default:
      return;
  }
}

// The keys of a read-only text: moves of the view, Ctrl+Home and Ctrl+End to either end.
bool Listing_lines_view::Handle_key(WPARAM key) {
  const bool control = Is_pressed(VK_CONTROL);
  switch (key) {
    case VK_UP:
      Scroll_vertically(SB_LINEUP);
      return true;
    case VK_DOWN:
      Scroll_vertically(SB_LINEDOWN);
      return true;
    case VK_PRIOR:
      Scroll_vertically(SB_PAGEUP);
      return true;
    case VK_NEXT:
      Scroll_vertically(SB_PAGEDOWN);
      return true;
    case VK_LEFT:
      Scroll_horizontally(SB_LINELEFT);
      return true;
    case VK_RIGHT:
      Scroll_horizontally(SB_LINERIGHT);
      return true;
    case VK_HOME:
      if (control) Scroll_vertically(SB_TOP);
      Scroll_horizontally(SB_LEFT);
      return true;
    case VK_END:
      if (control) Scroll_vertically(SB_BOTTOM);
      Scroll_horizontally(control ? SB_LEFT : SB_RIGHT);
      return true;
    default:
      return false;
  }
}

void Listing_lines_view::Paint(HDC dc, const RECT& area) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ former = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const std::size_t first = first_line_ + static_cast<std::size_t>(std::max<LONG>(0, area.top)) /
                                              static_cast<std::size_t>(line_height_);
  const std::size_t last = std::min(
      lines_.Count(),
      first_line_ + static_cast<std::size_t>((area.bottom + line_height_ - 1) / line_height_));
  bool grew = false;
  for (std::size_t line = first; line < last; ++line) {
    const std::wstring text = Wide(lines_.Line(line));
    const int top = origin_.y + static_cast<int>(line - first_line_) * line_height_;
    TabbedTextOutW(dc, origin_.x - left_, top, text.c_str(), static_cast<int>(text.size()), 1,
                   &tab_width_, origin_.x - left_);
    const int width = Width_of(text, dc);
    if (width > widest_line_) {
      widest_line_ = width;
      grew = true;
    }
  }
  if (former != nullptr) SelectObject(dc, former);
  if (grew) PostMessageW(Handle(), Update_scroll_bars_message, 0, 0);
}

LRESULT Listing_lines_view::On_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = Handle();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(window, &client);
      Paint(reinterpret_cast<HDC>(wparam), client);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painted with the lines
    case WM_SIZE:
      Update_scroll_bars();
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case Update_scroll_bars_message:
      Update_scroll_bars();
      return 0;
    case WM_VSCROLL:
      Scroll_vertically(LOWORD(wparam));
      return 0;
    case WM_HSCROLL:
      Scroll_horizontally(LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL: {
      UINT lines_a_notch = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_a_notch, 0);
      const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
      Scroll_to(static_cast<std::ptrdiff_t>(first_line_) -
                    static_cast<std::ptrdiff_t>(delta) * lines_a_notch / WHEEL_DELTA,
                left_);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      if (Is_editing_key(wparam)) {
        editing_asked_(message, wparam, lparam);
        return 0;
      }
      if (Handle_key(wparam)) return 0;
      break;
    case WM_CHAR:
      if (Is_editing_character(wparam)) editing_asked_(message, wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      editing_asked_(message, wparam, lparam);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Listing_lines_view::Procedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  auto* view = Owner_of<Listing_lines_view>(handle, message, lparam);
  // Until CreateWindowExW returns, and while the window goes, the object does not hold it.
  if (view == nullptr || view->Handle() != handle) {
    if (message == WM_NCDESTROY) SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    return DefWindowProcW(handle, message, wparam, lparam);
  }
  return Guarded(handle, [&] { return view->On_message(message, wparam, lparam); });
}

}  // namespace sorvane
