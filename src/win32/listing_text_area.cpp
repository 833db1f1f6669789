#include "win32/listing_text_area.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "ui/text_lines.h"

namespace sorvane {

namespace {

// The editor's lines end in CR LF; the listing's in "\n".
std::string Lines_of_edited_text(const std::wstring& text) {
  std::string lines = Utf8(text);
  std::string joined;
  joined.reserve(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (lines[index] == '\r' && index + 1 < lines.size() && lines[index + 1] == '\n') continue;
    joined += lines[index];
  }
  return joined;
}

}  // namespace

Listing_text_area::Listing_text_area(HINSTANCE instance, HWND parent)
    : instance_(instance),
      parent_(parent),
      view_(instance, parent, [this](UINT message, WPARAM wparam, LPARAM lparam) {
        Start_editing(message, wparam, lparam);
      }) {
  // Made at once, hidden, for the view to place its text where the editor will.
  Make_editor();
}

Listing_text_area::~Listing_text_area() = default;

void Listing_text_area::Set_lines(Listing_line_blocks::Blocks blocks) {
  if (editing_) {
    const bool had_focus = GetFocus() == editor_.get();
    SetWindowTextW(editor_.get(), L"");
    ShowWindow(view_.Handle(), SW_SHOW);
    ShowWindow(editor_.get(), SW_HIDE);
    editing_ = false;
    if (had_focus) SetFocus(view_.Handle());
  }
  view_.Set_lines(std::move(blocks));
}

Listing_line_blocks::Blocks Listing_text_area::Lines() const {
  if (!editing_) return view_.Lines().Held();
  const std::wstring text = Editor_text();
  if (text.empty()) return {};
  return {std::make_shared<Text_lines>(Lines_of_edited_text(text))};
}

void Listing_text_area::Set_font(HFONT font, int margin) {
  font_ = font;
  margin_ = margin;
  SendMessageW(editor_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(editor_.get(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(margin, margin));
  view_.Set_font(font, Editor_origin());
}

// Where the editor draws its first line in sight: its formatting rectangle's corner, which
// each system sets from the margins and its own border.
POINT Listing_text_area::Editor_origin() const {
  RECT format{};
  SendMessageW(editor_.get(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  return {format.left, format.top};
}

void Listing_text_area::Move(const Control_rectangle& place) {
  place_ = place;
  for (const HWND control : {view_.Handle(), editor_.get()}) {
    MoveWindow(control, place.left, place.top, place.width, place.height, TRUE);
  }
  const POINT origin = Editor_origin();
  if (origin.x != view_.Origin().x || origin.y != view_.Origin().y) view_.Set_font(font_, origin);
}

HWND Listing_text_area::Handle() const {
  return editing_ ? editor_.get() : view_.Handle();
}

std::wstring Listing_text_area::Editor_text() const {
  if (!editor_) return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(editor_.get())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(editor_.get(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void Listing_text_area::Make_editor() {
  const HWND editor = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
          ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
      place_.left, place_.top, place_.width, place_.height, parent_, nullptr, instance_, nullptr);
  if (editor == nullptr) {
    throw Listing_error(static_cast<int>(GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  editor_.reset(editor);
  // An edit control holds 30,000 characters unless told otherwise; a listing holds far more.
  SendMessageW(editor, EM_SETLIMITTEXT, 0, 0);
}

void Listing_text_area::Start_editing(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND editor = editor_.get();
  const std::size_t first_line = view_.First_line_in_sight();
  const int left = view_.Left_in_sight();
  // An edit control lays out its whole text at once: a long listing takes a while.
  const HCURSOR former_cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  SetWindowTextW(editor, Wide(view_.Lines().Joined("\r\n")).c_str());
  SetCursor(former_cursor);
  // A key typed while further down the listing acts where the user is looking, not at the top.
  const LRESULT caret = SendMessageW(editor, EM_LINEINDEX, first_line, 0);
  SendMessageW(editor, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  // The editor scrolls sideways by average characters.
  const int columns = left / view_.Average_char_width();
  SendMessageW(editor, EM_LINESCROLL, static_cast<WPARAM>(columns),
               static_cast<LPARAM>(first_line));
  ShowWindow(editor, SW_SHOW);
  ShowWindow(view_.Handle(), SW_HIDE);
  editing_ = true;
  SetFocus(editor);
  // The view is hidden, not destroyed: this runs within its own window procedure.
  view_.Set_lines({});
  // Both controls sit at the same place with the same frame, so a click keeps its position.
  // Select all comes as Ctrl+A's character, which an edit control leaves to its key.
  if (message == WM_CHAR && wparam == 0x01) {
    SendMessageW(editor, EM_SETSEL, 0, -1);
  } else {
    SendMessageW(editor, message, wparam, lparam);
  }
}

}  // namespace sorvane
