/*
 * Puts a Listing_text_area in a resizable window of its own and runs it modally on request.
 * Listing_window answers the calls of Listing_window_lines, while State holds the Win32 side: the
 * font, the window, the text area and the message handling. Blocks of lines pass straight through
 * to the text area, which follows the window's size, density and focus by way of On_message.
 * Closing only ends the modal showing, so the window and its lines remain for the next one.
 */
#include "win32/listing_window.h"

#include <string>
#include <utility>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "ui/dpi_scaling.h"
#include "ui/listing_window_frame.h"
#include "ui/text_lines.h"
#include "win32/listing_text_area.h"
#include "win32/modal_showing.h"
#include "win32/window_support.h"

namespace sorvane {

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_listing_window";
// The empty border at the left and right of the text, as an edit control leaves it.
constexpr int Text_margin = 4;

}  // namespace

struct Listing_window::State {
  // Members go in reverse order of declaration, so the font outlives the text area, which borrows
  // its handle.
  Font_handle font;
  int dpi = Base_dpi;
  Modal_showing modal;
  Window_handle window;
  std::unique_ptr<Listing_text_area> text_area;  // after the window, so that it goes first

  void Apply_dpi(int new_dpi);
  void Lay_out();
  LRESULT On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
};

Listing_window::Listing_window(HINSTANCE instance, HWND owner) : state_(std::make_unique<State>()) {
  Register_window_class(instance, Window_class, State::Procedure);
  const HWND window = ::CreateWindowExW(
      0, Window_class, Wide(Listing_frame.title).c_str(),
      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
      state_.get());
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(::GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  state_->window.reset(window);
  state_->text_area = std::make_unique<Listing_text_area>(instance, window);
  state_->text_area->Set_lines(
      {std::make_shared<Text_lines>(std::string(Listing_frame.design_text))});
  // The text area must exist by now: Apply_dpi and Lay_out use it without a check.
  state_->Apply_dpi(Window_dpi(window));
  Place_client_area(window, Scaled_to_dpi(Listing_frame.rectangle, state_->dpi), state_->dpi);
  // Called outright, so that the text area gets its place even if the placing above sent no
  // WM_SIZE.
  state_->Lay_out();
}

Listing_window::~Listing_window() = default;

Listing_window::Blocks Listing_window::Text_area_lines() const {
  return state_->text_area->Lines();
}

// Drops what the user typed: the text area empties its editor and goes back to its view.
void Listing_window::Show_in_text_area(Blocks blocks) {
  state_->text_area->Set_lines(std::move(blocks));
}

void Listing_window::Show_modally() {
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
  Font_handle new_font = Create_window_font(dpi);
  // The margin grows with the density: 4 pixels at 96 dpi become 6 at 144.
  text_area->Set_font(new_font.get(), Scaled_to_dpi(Text_margin, dpi));
  font = std::move(new_font);
}

void Listing_window::State::Lay_out() {
  RECT client{};
  ::GetClientRect(window.get(), &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  text_area->Move(Listing_frame.Text_area_in(client.right, client.bottom, dpi));
}

LRESULT Listing_window::State::On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (text_area) Lay_out();
      return 0;
    case WM_ACTIVATE:
      // Returning 0 keeps DefWindowProcW from giving the focus to the frame itself; the handle is
      // asked for each time, as it changes between view and editor.
      if (LOWORD(wparam) != WA_INACTIVE && text_area) {
        ::SetFocus(text_area->Handle());
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (text_area) ::SetFocus(text_area->Handle());
      return 0;
    case WM_CLOSE:
      // DefWindowProcW would destroy the window here.
      modal.End(handle);
      return 0;
    case WM_DPICHANGED:
      Apply_dpi(Dpi_of_message(wparam));
      Take_suggested_place(handle, lparam);
      Lay_out();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(handle, message, wparam, lparam);
}

LRESULT CALLBACK Listing_window::State::Procedure(HWND handle, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  State* state = Owner_of<State>(handle, message, lparam);
  // CreateWindowExW sends messages before the constructor has stored the handle; those get the
  // default handling.
  if (state == nullptr || state->window.get() != handle) {
    if (message == WM_NCDESTROY) Forget_owner(handle);
    return ::DefWindowProcW(handle, message, wparam, lparam);
  }
  return Guarded(handle, [&] { return state->On_message(handle, message, wparam, lparam); });
}

}  // namespace sorvane
