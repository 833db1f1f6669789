#include "win32/help_and_listing_windows.h"

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "win32/dpi_scaling.h"
#include "win32/keep_on_screen.h"

namespace sorvane::help_and_listing {

namespace {

// A function of user32 that older systems lack, looked up when first wanted.
template <typename Function>
Function User32_function(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using Adjust_window_rect_for_dpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

Font_handle Window_font(int dpi) {
  return Font_handle(CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));
}

void Register_window_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  if (GetClassInfoExW(instance, name, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

void Place_client_area(HWND window, const Control_rectangle& client, int dpi) {
  RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto extended_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  static const auto adjust_for_dpi =
      User32_function<Adjust_window_rect_for_dpi>("AdjustWindowRectExForDpi");
  if (adjust_for_dpi != nullptr) {
    adjust_for_dpi(&frame, style, FALSE, extended_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, extended_style);
  }
  SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Keep_window_on_screen(window);
}

void Widen_client_area(HWND window, int width) {
  RECT client{};
  GetClientRect(window, &client);
  if (client.right >= width) return;
  RECT frame{};
  GetWindowRect(window, &frame);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + width - client.right,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void Show_failure(HWND window, const std::exception& failure) {
  MessageBoxW(window, Wide(failure.what()).c_str(), L"Sorvane", MB_OK | MB_ICONERROR);
}

void Modal_showing::Run(HWND window) {
  if (running_) return;
  running_ = true;
  ending_ = false;
  const HWND owner = GetWindow(window, GW_OWNER);
  // EnableWindow answers whether the window was disabled before: an owner that was disabled by
  // someone else stays so.
  const bool owner_was_enabled = owner != nullptr && !EnableWindow(owner, FALSE);
  // Placed anew at each showing: the user may have moved it partly off the screen, or the
  // screen may have changed since.
  Keep_window_on_screen(window);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  MSG message{};
  while (!ending_ && IsWindow(window)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program is ending: the quit is left for the main loop to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == window || IsChild(window, message.hwnd))) {
      SendMessageW(window, WM_CLOSE, 0, 0);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner is enabled before the window goes, so that the system gives it the activation
  // rather than to another program's window.
  if (owner_was_enabled) EnableWindow(owner, TRUE);
  if (IsWindow(window)) ShowWindow(window, SW_HIDE);
  // Activated, the owner gives the focus back to its own control.
  if (owner != nullptr) SetActiveWindow(owner);
  running_ = false;
}

void Modal_showing::End(HWND window) {
  if (!running_) {
    ShowWindow(window, SW_HIDE);
    return;
  }
  ending_ = true;
  // Wakes the loop should it be waiting for a message.
  PostMessageW(window, WM_NULL, 0, 0);
}

}  // namespace sorvane::help_and_listing
