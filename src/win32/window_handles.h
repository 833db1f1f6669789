#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace sorvane {

// Owners of the system's handles: each gives its handle back to the system when it goes.
struct Window_destroyer {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
struct Gdi_object_deleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
struct Menu_destroyer {
  void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
struct Icon_destroyer {
  void operator()(HICON icon) const { ::DestroyIcon(icon); }
};

using Window_handle = std::unique_ptr<std::remove_pointer_t<HWND>, Window_destroyer>;
using Font_handle = std::unique_ptr<std::remove_pointer_t<HFONT>, Gdi_object_deleter>;
using Bitmap_handle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, Gdi_object_deleter>;
using Menu_handle = std::unique_ptr<std::remove_pointer_t<HMENU>, Menu_destroyer>;
using Icon_handle = std::unique_ptr<std::remove_pointer_t<HICON>, Icon_destroyer>;

}  // namespace sorvane
