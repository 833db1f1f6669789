#include "win32/listing_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "ui/listing_window_frame.h"
#include "ui/text_lines.h"
#include "win32/dpi_scaling.h"
#include "win32/help_and_listing_windows.h"
#include "win32/listing_text_area.h"

namespace sorvane {

using help_and_listing::Font_handle;
using help_and_listing::Guarded;
using help_and_listing::Modal_showing;
using help_and_listing::Owner_of;
using help_and_listing::Place_client_area;
using help_and_listing::Register_window_class;
using help_and_listing::Window_dpi;
using help_and_listing::Window_font;
using help_and_listing::Window_handle;

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_listing_window";
// The empty border at the left and right of the text, as an edit control leaves it.
constexpr int Text_margin = 4;

// The text area's place in a client area of `width` × `height` at `dpi`: the table's margins
// at 96 dpi, each scaled, so that the text area keeps them whatever size the user gives.
Control_rectangle Text_area_place(int width, int height, int dpi) {
  // Of an empty client area, the text area takes minus both margins.
  const Control_rectangle at_zero = Listing_frame.Text_area_in(0, 0);
  const int left = Scaled_to_dpi(at_zero.left, dpi);
  const int top = Scaled_to_dpi(at_zero.top, dpi);
  const int right = Scaled_to_dpi(-at_zero.width - at_zero.left, dpi);
  const int bottom = Scaled_to_dpi(-at_zero.height - at_zero.top, dpi);
  // A window made smaller than its margins leaves the text area empty, not turned inside out.
  return {left, top, std::max(0, width - left - right), std::max(0, height - top - bottom)};
}

}  // namespace

struct Listing_window::State {
  Font_handle font;
  int dpi = 96;
  Modal_showing modal;
  // The lines gathered since the last showing, the text area's own first; lines added one by
  // one are kept as text together.
  Listing_line_blocks::Blocks pending;
  std::shared_ptr<Text_lines> pending_text;
  bool has_pending_lines = false;
  Window_handle window;
  std::unique_ptr<Listing_text_area> text_area;  // after the window, so that it goes first

  void Start_pending_lines();
  void Apply_dpi(int new_dpi);
  void Lay_out();
  LRESULT On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
};

Listing_window::Listing_window(HINSTANCE instance, HWND owner) : state_(std::make_unique<State>()) {
  Register_window_class(instance, Window_class, State::Procedure);
  const HWND window = CreateWindowExW(
      0, Window_class, Wide(Listing_frame.title).c_str(),
      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
      state_.get());
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  state_->window.reset(window);
  state_->text_area = std::make_unique<Listing_text_area>(instance, window);
  state_->text_area->Set_lines({std::make_shared<Text_lines>("Memo1")});
  state_->Apply_dpi(Window_dpi(window));
  Place_client_area(window, Scaled_to_dpi(Listing_frame.rectangle, state_->dpi), state_->dpi);
  state_->Lay_out();
}

Listing_window::~Listing_window() = default;

void Listing_window::State::Start_pending_lines() {
  if (has_pending_lines) return;
  // The first lines since the last showing go after the lines the text area holds; after
  // Clear_lines it holds none.
  pending = text_area->Lines();
  has_pending_lines = true;
}

void Listing_window::Clear_lines() {
  state_->pending.clear();
  state_->pending_text.reset();
  state_->has_pending_lines = false;
  state_->text_area->Set_lines({});
}

void Listing_window::Add_line(std::string_view line) {
  state_->Start_pending_lines();
  if (!state_->pending_text) {
    state_->pending_text = std::make_shared<Text_lines>();
    state_->pending.push_back(state_->pending_text);
  }
  state_->pending_text->Append(line);
}

void Listing_window::Add_lines(std::shared_ptr<const Listing_lines> lines) {
  state_->Start_pending_lines();
  state_->pending_text.reset();
  state_->pending.push_back(std::move(lines));
}

void Listing_window::Show_lines_modally() {
  if (state_->has_pending_lines) {
    state_->text_area->Set_lines(std::exchange(state_->pending, {}));
    state_->pending_text.reset();
    state_->has_pending_lines = false;
  }
  state_->modal.Run(state_->window.get());
}

HWND Listing_window::Handle() const {
  return state_->window.get();
}

Listing_text_area& Listing_window::Text_area() const {
  return *state_->text_area;
}

void Listing_window::State::Apply_dpi(int new_dpi) {
  dpi = new_dpi;
  // The text area takes the new font before the former one goes.
  Font_handle new_font = Window_font(dpi);
  text_area->Set_font(new_font.get(), Scaled_to_dpi(Text_margin, dpi));
  font = std::move(new_font);
}

void Listing_window::State::Lay_out() {
  RECT client{};
  GetClientRect(window.get(), &client);
  text_area->Move(Text_area_place(client.right, client.bottom, dpi));
}

LRESULT Listing_window::State::On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (text_area) Lay_out();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && text_area) {
        SetFocus(text_area->Handle());
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (text_area) SetFocus(text_area->Handle());
      return 0;
    case WM_CLOSE:
      modal.End(handle);
      return 0;
    case WM_DPICHANGED: {
      Apply_dpi(HIWORD(wparam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(handle, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Lay_out();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

LRESULT CALLBACK Listing_window::State::Procedure(HWND handle, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  State* state = Owner_of<State>(handle, message, lparam);
  if (state == nullptr || state->window.get() != handle) {
    if (message == WM_NCDESTROY) SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    return DefWindowProcW(handle, message, wparam, lparam);
  }
  return Guarded(handle, [&] { return state->On_message(handle, message, wparam, lparam); });
}

}  // namespace sorvane
