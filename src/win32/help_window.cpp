/*
 * Keeps one window of text labels and a picture, laid out from the measured widths of its texts.
 * The constructor creates the window, loads the picture, adds the labels, lays them out for the
 * window's density and only then sizes the client area to the result. The address of State is
 * given to the window at creation, and Procedure uses it to pass messages on to On_message. A
 * change of density runs the same layout again.
 */
#include "win32/help_window.h"

#include <string>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "ui/dpi_scaling.h"
#include "ui/help_window_notes.h"
#include "win32/embedded_pictures.h"
#include "win32/modal_showing.h"
#include "win32/window_support.h"

namespace sorvane {

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_help_window";

// Widens the window, keeping its place, so that its client area is at least `width` wide.
void Widen_client_area(HWND window, int width) {
  RECT client{};
  ::GetClientRect(window, &client);
  // With a client area 500 wide and 520 wanted, the frame grows by 20, its borders unchanged.
  // client.right is the width, as a client rectangle starts at 0.
  if (client.right >= width) return;
  RECT frame{};
  ::GetWindowRect(window, &frame);
  ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

}  // namespace

// Held by pointer, so that the address the window keeps stays the same for as long as the window
// exists.
struct Help_window::State {
  Font_handle font;
  Bitmap_handle picture;
  std::vector<HWND> notes;  // children of the window, which goes with them
  int dpi = 96;
  // Places in client pixels at `dpi`, computed by Lay_out and read again by Paint.
  Help_window_layout layout;
  Modal_showing modal;
  Window_handle window;  // last, so that it goes before the font it draws with

  void Lay_out(int new_dpi);
  void Paint(HDC dc) const;
  LRESULT On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
};

Help_window::Help_window(HINSTANCE instance, HWND owner) : state_(std::make_unique<State>()) {
  Register_window_class(instance, Window_class, State::Procedure);
  // Messages already arrive while this call runs, so the state exists beforehand, with `window`
  // still empty. Without WS_VISIBLE the window stays hidden until it is shown modally.
  const HWND window = ::CreateWindowExW(0, Window_class, Wide(Help_frame.title).c_str(),
                                        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        owner, nullptr, instance, state_.get());
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(::GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  // Owned from here on, so that a failure to load the picture destroys the window as well.
  state_->window.reset(window);
  state_->picture = Help_window_picture(instance);
  // Kept in the table's order, because Lay_out pairs each label with its note by index.
  for (const Help_note& note : Help_window_notes()) {
    state_->notes.push_back(
        ::CreateWindowExW(0, L"STATIC", Wide(note.text).c_str(),
                          WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0,
                          window, nullptr, instance, nullptr));
  }
  state_->Lay_out(Window_dpi(window));
  const Help_window_layout& layout = state_->layout;
  // The table gives the place only; the size comes from the layout, which depends on the measured
  // texts.
  Control_rectangle client = Scaled_to_dpi(Help_frame.rectangle, state_->dpi);
  client.width = layout.client_width;
  client.height = layout.client_height;
  Place_client_area(window, client, state_->dpi);
}

Help_window::~Help_window() = default;

void Help_window::Show_modally() {
  state_->modal.Run(state_->window.get());
}

HWND Help_window::Handle() const {
  return state_->window.get();
}

HWND Help_window::Note_label(std::size_t index) const {
  return index < state_->notes.size() ? state_->notes[index] : nullptr;
}

RECT Help_window::Picture_place() const {
  const Control_rectangle& place = state_->layout.picture;
  return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void Help_window::State::Lay_out(int new_dpi) {
  dpi = new_dpi;
  // The notes take the new font before the former one goes.
  Font_handle new_font = Create_window_font(dpi);
  std::vector<int> text_widths;
  for (std::size_t index = 0; index < notes.size(); ++index) {
    ::SendMessageW(notes[index], WM_SETFONT, reinterpret_cast<WPARAM>(new_font.get()), FALSE);
    text_widths.push_back(
        Text_width(notes[index], new_font.get(), Wide(Help_window_notes()[index].text)));
  }
  // The texts are all measured before any label is placed. The loop below relies on the layout
  // holding a rectangle for each label, in the same order.
  layout = Lay_out_help_window(dpi, text_widths);
  for (std::size_t index = 0; index < notes.size(); ++index) {
    const Control_rectangle& place = layout.notes[index];
    ::SetWindowPos(notes[index], nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  font = std::move(new_font);
  ::InvalidateRect(window.get(), nullptr, TRUE);
}

// The picture is drawn pixel for pixel at every density, as the artwork was made.
void Help_window::State::Paint(HDC dc) const {
  if (!picture) return;
  BITMAP size{};
  ::GetObjectW(picture.get(), sizeof size, &size);
  const HDC picture_dc = ::CreateCompatibleDC(dc);
  // A bitmap can be selected into one DC at a time, so the former one is put back before the DC
  // goes, leaving the picture free for the next painting.
  const HGDIOBJ former = ::SelectObject(picture_dc, picture.get());
  ::BitBlt(dc, layout.picture.left, layout.picture.top, size.bmWidth, size.bmHeight, picture_dc, 0,
           0, SRCCOPY);
  ::SelectObject(picture_dc, former);
  ::DeleteDC(picture_dc);
}

LRESULT Help_window::State::On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(handle, &paint);
      Paint(dc);
      ::EndPaint(handle, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      ::DefWindowProcW(handle, message, wparam, lparam);
      // Here wparam is the DC to draw into, without BeginPaint, which is why Paint takes the DC
      // from its caller.
      Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_CLOSE:
      // Not passed on to DefWindowProcW, which would destroy the window and leave nothing to show
      // again.
      modal.End(handle);
      return 0;
    case WM_DPICHANGED:
      // The layout comes first because the last step needs its new client_width. The suggested
      // frame is scaled in proportion, which text widths do not follow exactly, so the notes might
      // otherwise be cut off at the right.
      Lay_out(Dpi_of_message(wparam));
      Take_suggested_place(handle, lparam);
      Widen_client_area(handle, layout.client_width);
      return 0;
    default:
      return ::DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK Help_window::State::Procedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  State* state = Owner_of<State>(handle, message, lparam);
  // WM_GETMINMAXINFO can come before WM_NCCREATE, when the window has no state yet.
  if (state == nullptr) return ::DefWindowProcW(handle, message, wparam, lparam);
  // The window's last message; the pointer fetched above still serves to handle it.
  if (message == WM_NCDESTROY) Forget_owner(handle);
  return Guarded(handle, [&] { return state->On_message(handle, message, wparam, lparam); });
}

}  // namespace sorvane
