/*
 * Builds the windows' font for a density and measures text in it; the caller owns the font through
 * the returned handle.
 */
#include "win32/window_font.h"

#include "win32/dpi_scaling.h"

namespace sorvane {

Font_handle Create_window_font(int dpi, int pixel_height_at_96_dpi) {
  constexpr int points = 8;
  // A negative height asks for the height of the characters without internal leading. At 96 dpi, 8
  // points give MulDiv(8, 96, 72) = 11, hence -11; at 144 dpi, -16.
  const int height = pixel_height_at_96_dpi != 0 ? -Scaled_to_dpi(pixel_height_at_96_dpi, dpi)
                                                 : -::MulDiv(points, dpi, 72);
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  ::wcscpy(font.lfFaceName, L"MS Sans Serif");
  return Font_handle(::CreateFontIndirectW(&font));
}

int Text_width(HWND window, HFONT font, std::wstring_view text) {
  HDC context = ::GetDC(window);
  if (context == nullptr) return 0;
  const HGDIOBJ previous = ::SelectObject(context, font);
  SIZE size{};
  ::GetTextExtentPoint32W(context, text.data(), static_cast<int>(text.size()), &size);
  ::SelectObject(context, previous);
  ::ReleaseDC(window, context);
  return size.cx;
}

}  // namespace sorvane
