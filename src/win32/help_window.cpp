#include "win32/help_window.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "ui/help_window_notes.h"
#include "win32/dpi_scaling.h"
#include "win32/help_and_listing_windows.h"

namespace sorvane {

using help_and_listing::Bitmap_handle;
using help_and_listing::Font_handle;
using help_and_listing::Guarded;
using help_and_listing::Modal_showing;
using help_and_listing::Owner_of;
using help_and_listing::Place_client_area;
using help_and_listing::Register_window_class;
using help_and_listing::Widen_client_area;
using help_and_listing::Window_dpi;
using help_and_listing::Window_font;
using help_and_listing::Window_handle;

namespace {

constexpr wchar_t Window_class[] = L"Sorvane_help_window";
constexpr wchar_t Picture_resource[] = L"SORVANE_HELP_PICTURE";

// The width the note's text takes in `font`, trailing spaces included, so that no note is cut.
int Text_width(HWND label, HFONT font, const std::wstring& text) {
  const HDC dc = GetDC(label);
  const HGDIOBJ former_font = SelectObject(dc, font);
  RECT bounds{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, former_font);
  ReleaseDC(label, dc);
  return std::max<int>(bounds.right - bounds.left, extent.cx);
}

}  // namespace

struct Help_window::State {
  Font_handle font;
  Bitmap_handle picture;
  std::vector<HWND> labels;  // children of the window, which goes with them
  int dpi = 96;
  Control_rectangle picture_place{};
  int needed_width = 0;  // the client area's, for every note and the picture to show whole
  Modal_showing modal;
  Window_handle window;  // last, so that it goes before the font it draws with

  void Lay_out(int new_dpi);
  void Paint(HDC dc) const;
  LRESULT On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
};

Help_window::Help_window(HINSTANCE instance, HWND owner) : state_(std::make_unique<State>()) {
  Register_window_class(instance, Window_class, State::Procedure);
  const HWND window = CreateWindowExW(0, Window_class, Wide(Help_frame.title).c_str(),
                                      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      owner, nullptr, instance, state_.get());
  if (window == nullptr) {
    throw Listing_error(static_cast<int>(GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  state_->window.reset(window);
  // A program built without the picture fails at once, as one with a damaged picture would.
  state_->picture.reset(static_cast<HBITMAP>(
      LoadImageW(instance, Picture_resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!state_->picture) {
    throw Listing_error(static_cast<int>(GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  for (const Help_note& note : Help_window_notes()) {
    state_->labels.push_back(
        CreateWindowExW(0, L"STATIC", Wide(note.text).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0, window,
                        nullptr, instance, nullptr));
  }
  state_->Lay_out(Window_dpi(window));
  Control_rectangle client = Scaled_to_dpi(Help_frame.rectangle, state_->dpi);
  client.width = std::max(client.width, state_->needed_width);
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
  return index < state_->labels.size() ? state_->labels[index] : nullptr;
}

RECT Help_window::Picture_place() const {
  const Control_rectangle& place = state_->picture_place;
  return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void Help_window::State::Lay_out(int new_dpi) {
  dpi = new_dpi;
  // The labels take the new font before the former one goes.
  Font_handle new_font = Window_font(dpi);
  const auto notes = Help_window_notes();
  // The notes' left margin, kept at the right of the widest note and of the picture.
  const int margin = Scaled_to_dpi(notes.front().rectangle.left, dpi);
  picture_place = Scaled_to_dpi(Help_frame.picture, dpi);
  std::vector<RECT> places;
  for (std::size_t index = 0; index < labels.size(); ++index) {
    const Control_rectangle place = Scaled_to_dpi(notes[index].rectangle, dpi);
    SendMessageW(labels[index], WM_SETFONT, reinterpret_cast<WPARAM>(new_font.get()), FALSE);
    // A note keeps its place and grows to the right where the font needs more room.
    const int width =
        std::max(place.width, Text_width(labels[index], new_font.get(), Wide(notes[index].text)));
    places.push_back({place.left, place.top, place.left + width, place.top + place.height});
    SetWindowPos(labels[index], nullptr, place.left, place.top, width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A note grown into the picture's rows pushes the picture to its right rather than run
    // under it: with the system's own font no note reaches it.
    const bool shares_rows = place.top < picture_place.top + picture_place.height &&
                             picture_place.top < place.top + place.height;
    if (shares_rows) {
      picture_place.left = std::max<int>(picture_place.left, places.back().right + margin);
    }
  }
  needed_width = picture_place.left + picture_place.width + margin;
  for (const RECT& place : places) needed_width = std::max<int>(needed_width, place.right + margin);
  font = std::move(new_font);
  InvalidateRect(window.get(), nullptr, TRUE);
}

// The picture is drawn pixel for pixel at every density, as the artwork was made.
void Help_window::State::Paint(HDC dc) const {
  if (!picture) return;
  BITMAP size{};
  GetObjectW(picture.get(), sizeof size, &size);
  const HDC picture_dc = CreateCompatibleDC(dc);
  const HGDIOBJ former = SelectObject(picture_dc, picture.get());
  BitBlt(dc, picture_place.left, picture_place.top, size.bmWidth, size.bmHeight, picture_dc, 0, 0,
         SRCCOPY);
  SelectObject(picture_dc, former);
  DeleteDC(picture_dc);
}

LRESULT Help_window::State::On_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(handle, &paint);
      Paint(dc);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      DefWindowProcW(handle, message, wparam, lparam);
      Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_CLOSE:
      modal.End(handle);
      return 0;
    case WM_DPICHANGED: {
      Lay_out(HIWORD(wparam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(handle, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Widen_client_area(handle, needed_width);
      return 0;
    }
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK Help_window::State::Procedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  State* state = Owner_of<State>(handle, message, lparam);
  if (state == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  if (message == WM_NCDESTROY) SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
  return Guarded(handle, [&] { return state->On_message(handle, message, wparam, lparam); });
}

}  // namespace sorvane
