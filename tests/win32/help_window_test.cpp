/*
 * Checks the real help window against the table of notes and against the picture in the program's
 * resources. Each test makes its own owner and help window, then reads the result back through
 * window messages, rectangles and drawn pixels. Other densities are simulated by sending the
 * window the system's message for a change of dpi, so no second monitor is needed. The modal test
 * schedules its closing action first, since the call that shows the window returns only once it is
 * closed.
 */
#include "win32/help_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "help_and_listing_fixture.h"
#include "platform/windows/wide_text.h"
#include "ui/dpi_scaling.h"
#include "ui/help_window_notes.h"

namespace sorvane::testing {
namespace {

using help_and_listing::Client_pixels;
using help_and_listing::Client_size;
using help_and_listing::Owner_window;
using help_and_listing::Pixels_of_client_area;
using help_and_listing::Place_in_parent;
using help_and_listing::Text_of;
using help_and_listing::When_shown;

int Dpi_of(HWND window) {
  const HDC screen = GetDC(nullptr);
  const int screen_dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  using Get_dpi_for_window = UINT(WINAPI*)(HWND);
  // Looked up at run time, so that the tests still start on a system without GetDpiForWindow,
  // where the screen's density is used. The cast through a plain function pointer avoids a warning
  // about unrelated function types.
  const auto get = reinterpret_cast<Get_dpi_for_window>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return get != nullptr ? static_cast<int>(get(window)) : screen_dpi;
}

// Tells the window that it now lies on a monitor of `dpi`, as the system does when it moves.
void Move_to_a_monitor_of(HWND window, int dpi) {
  // The table gives the client area, while the message carries a whole frame, so the borders of
  // the window's own styles are added around it.
  const Control_rectangle client = Scaled_to_dpi(Help_frame.rectangle, dpi);
  RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  // Sent rather than posted, so the window has handled the change when this returns and the checks
  // can follow at once.
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
}

LOGFONTW Font_of(HWND control) {
  // Stays all zero if the control reports no font of its own, so the checks on face and height
  // then fail.
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// How wide the label's text is drawn in the label's own font.
int Drawn_width(HWND label) {
  const std::wstring text = Text_of(label);
  const HDC dc = GetDC(label);
  // A fresh device context has the system font selected, which would give another width than the
  // label's font.
  const HGDIOBJ former =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, former);
  ReleaseDC(label, dc);
  return extent.cx;
}

// The help picture as stored in the program's resources.
Client_pixels Resource_picture() {
  // As a DIB section the picture keeps its stored colours instead of being converted to the
  // screen's format.
  const auto picture = static_cast<HBITMAP>(LoadImageW(
      GetModuleHandleW(nullptr), L"SORVANE_HELP_PICTURE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  Client_pixels pixels;
  // An empty picture of 0 x 0 tells the caller that loading failed.
  if (picture == nullptr) return pixels;
  BITMAP size{};
  GetObjectW(picture, sizeof size, &size);
  pixels.width = size.bmWidth;
  pixels.height = size.bmHeight;
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width * pixels.height));
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = pixels.width;
  // A negative height asks for the top row first, the order in which Client_pixels::At counts its
  // rows.
  format.bmiHeader.biHeight = -pixels.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, picture, 0, static_cast<UINT>(pixels.height), pixels.rgb.data(), &format,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(picture);
  // Clears the unused top byte, as Pixels_of_client_area does, so that pixels from both compare as
  // plain numbers.
  for (auto& pixel : pixels.rgb) pixel &= 0xFFFFFF;
  return pixels;
}

TEST(Help_window, IsTheUsageWindowOwnedHiddenSizeableAtItsPlace) {
  Owner_window owner;
  Help_window help(GetModuleHandleW(nullptr), owner.Handle());
  const HWND window = help.Handle();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text_of(window), L"Utilisation de Sorvane");
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner.Handle());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME) << "sizeable";
  // A window class may name a system colour instead of a brush, as the colour's index plus one.
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  const int dpi = Dpi_of(window);
  const Control_rectangle expected = Scaled_to_dpi(Help_frame.rectangle, dpi);
  const SIZE client = Client_size(window);
  // Wider only where the font needs it to show every note whole.
  EXPECT_GE(client.cx, expected.width);
  EXPECT_EQ(client.cy, expected.height);
  // The table places the client area, not the frame, so its corner is what has to be turned into
  // screen coordinates.
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  EXPECT_EQ(corner.x, expected.left);
  EXPECT_EQ(corner.y, expected.top);
}

TEST(Help_window, ShowsItsNotesAsTheTableGivesThemNeverCutAtEveryDensity) {
  Owner_window owner;
  Help_window help(GetModuleHandleW(nullptr), owner.Handle());
  const auto notes = Help_window_notes();
  // Densities at which the window, widened for a wide substitute font, still fits the tests'
  // 1366-pixel screen.
  for (const int dpi : {Dpi_of(help.Handle()), 120, 96}) {
    SCOPED_TRACE(dpi);
    // The same window goes through all the densities in turn, so a font or a place kept from the
    // one before would be found out.
    Move_to_a_monitor_of(help.Handle(), dpi);
    for (std::size_t index = 0; index < notes.size(); ++index) {
      const Help_note& note = notes[index];
      SCOPED_TRACE(std::string(note.name));
      const HWND label = help.Note_label(index);
      ASSERT_NE(label, nullptr);
      // Exactly the table's text, trailing spaces included.
      EXPECT_EQ(Text_of(label), Wide(note.text));
      const LOGFONTW font = Font_of(label);
      EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
      // A negative height measures the characters without their internal leading. 8 points give
      // -11 at 96 dpi (10.67 rounded) and -13 at 120 dpi (13.33 rounded).
      EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72));
      const Control_rectangle expected = Scaled_to_dpi(note.rectangle, dpi);
      const RECT place = Place_in_parent(label);
      EXPECT_EQ(place.left, expected.left);
      EXPECT_EQ(place.top, expected.top);
      EXPECT_EQ(place.bottom - place.top, expected.height);
      // Only a lower bound, since a substitute font may need a wider label; place and height stay
      // exact.
      EXPECT_GE(place.right - place.left, expected.width);
      EXPECT_GE(place.right - place.left, Drawn_width(label)) << "the note is cut";
      EXPECT_LE(place.right, Client_size(help.Handle()).cx) << "the note runs out of the window";
      RECT overlap{};
      const RECT picture = help.Picture_place();
      // IntersectRect gives zero when the rectangles share no area, so a note that just touches
      // the picture's edge passes.
      EXPECT_FALSE(IntersectRect(&overlap, &place, &picture)) << "the note runs under the picture";
    }
  }
}

TEST(Help_window, DrawsThePictureUnscaledAtItsPlaceAtEveryDensity) {
  const Client_pixels picture = Resource_picture();
  // At checks no bounds, so the test has to stop here if the picture is missing or of another
  // size.
  ASSERT_EQ(picture.width, 32);
  ASSERT_EQ(picture.height, 32);
  // A few pixels of the artwork as libjpeg decodes help_picture.jpg: the resource is that
  // picture, not another.
  struct Artwork_pixel {
    int x, y;
    std::uint32_t rgb;
  };
  for (const Artwork_pixel& pixel : {Artwork_pixel{0, 0, 0xF2EEEF}, Artwork_pixel{16, 16, 0xEAB245},
                                     Artwork_pixel{8, 20, 0xF1B94C}, Artwork_pixel{5, 27, 0xA76F24},
                                     Artwork_pixel{31, 31, 0xF1F1F3}}) {
    EXPECT_EQ(picture.At(pixel.x, pixel.y), pixel.rgb) << pixel.x << ", " << pixel.y;
  }

  Owner_window owner;
  Help_window help(GetModuleHandleW(nullptr), owner.Handle());
  // Shown without activation and without the modal loop, so that the test goes on while the window
  // is visible.
  ShowWindow(help.Handle(), SW_SHOWNA);
  for (const int dpi : {Dpi_of(help.Handle()), 144}) {
    SCOPED_TRACE(dpi);
    Move_to_a_monitor_of(help.Handle(), dpi);
    const Client_pixels shown = Pixels_of_client_area(help.Handle());
    // At the table's place, unless a note grown for its font pushes it to the right.
    const RECT place = help.Picture_place();
    const int left = place.left;
    const int top = place.top;
    EXPECT_GE(left, Scaled_to_dpi(Help_frame.picture.left, dpi));
    EXPECT_EQ(top, Scaled_to_dpi(Help_frame.picture.top, dpi));
    // The box grows with the density although the picture drawn in it does not.
    EXPECT_EQ(place.right - place.left, Scaled_to_dpi(Help_frame.picture.width, dpi));
    EXPECT_EQ(place.bottom - place.top, Scaled_to_dpi(Help_frame.picture.height, dpi));
    // The checks below read column left + 32 and row top + 32, which exist only if the client area
    // is at least 33 pixels larger than the corner.
    ASSERT_GE(shown.width, left + 33);
    ASSERT_GE(shown.height, top + 33);
    // Counted, so that a misplaced picture gives one failure instead of up to 1024.
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        if (shown.At(left + x, top + y) != picture.At(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels of the picture that differ from the artwork";
    // Unscaled: the box's last row and column are the window's own.
    const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF holds red in its lowest byte, while the pixels hold blue there, so red and blue
    // change places.
    const std::uint32_t face_rgb =
        (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    // The picture covers columns and rows 0 to 31, so index 32 is the first beyond it; a stretched
    // picture would cover it too.
    EXPECT_EQ(shown.At(left + 32, top + 16), face_rgb);
    EXPECT_EQ(shown.At(left + 16, top + 32), face_rgb);
  }
  ShowWindow(help.Handle(), SW_HIDE);
}

TEST(Help_window, ShowModallyReturnsOnceClosedWithTheOwnerEnabledAndActive) {
  Owner_window owner;
  Help_window help(GetModuleHandleW(nullptr), owner.Handle());
  const HWND window = help.Handle();
  struct Closing {
    const char* how;
    UINT message;
    WPARAM wparam;
  };
  // Shown again after each closing: the window is hidden, not destroyed.
  for (const Closing& closing :
       {Closing{"close box", WM_CLOSE, 0}, Closing{"Escape", WM_KEYDOWN, VK_ESCAPE},
        Closing{"close box again", WM_CLOSE, 0}}) {
    SCOPED_TRACE(closing.how);
    // Starts as true, so that the check below also fails if the action never ran.
    bool owner_enabled_meanwhile = true;
    When_shown close(window, [&] {
      owner_enabled_meanwhile = IsWindowEnabled(owner.Handle());
      // Posted, so that the modal loop fetches it like a real key press or click, after the action
      // has returned.
      PostMessageW(window, closing.message, closing.wparam, 0);
    });
    help.Show_modally();
    EXPECT_TRUE(close.Ran());
    EXPECT_FALSE(owner_enabled_meanwhile);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    // The system does not activate a disabled window by itself, so an owner enabled only after the
    // window has hidden could lose the activation to another window.
    EXPECT_EQ(GetActiveWindow(), owner.Handle());
  }
}

}  // namespace
}  // namespace sorvane::testing
