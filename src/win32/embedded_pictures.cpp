/*
 * Loads the program's built-in pictures from its resources into owning handles. The icon is scaled
 * to the density and its handle may come back empty, while a bitmap that cannot be loaded raises
 * an error.
 */
#include "win32/embedded_pictures.h"

#include "listing/listing_error.h"
#include "ui/dpi_scaling.h"

namespace sorvane {

namespace {

constexpr int Help_button_width = 23;
constexpr int Help_button_height = 22;

}  // namespace

Icon_handle Help_button_picture(HINSTANCE instance, int dpi) {
  return Icon_handle(static_cast<HICON>(
      ::LoadImageW(instance, L"HELP_BUTTON", IMAGE_ICON, Scaled_to_dpi(Help_button_width, dpi),
                   Scaled_to_dpi(Help_button_height, dpi), LR_DEFAULTCOLOR)));
}

Bitmap_handle Help_window_picture(HINSTANCE instance) {
  // Zero for both sizes, without LR_DEFAULTSIZE, keeps the size stored in the resource.
  Bitmap_handle picture(static_cast<HBITMAP>(
      ::LoadImageW(instance, L"SORVANE_HELP_PICTURE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!picture) {
    throw Listing_error(static_cast<int>(::GetLastError()),
                        Listing_error::Code_source::Unnamed_system_error);
  }
  return picture;
}

}  // namespace sorvane
