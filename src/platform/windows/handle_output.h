#pragma once

#include <windows.h>

#include <string_view>

namespace sorvane {

// Writes bytes to a handle as WriteFile's shape has it, but to a console as text: the UTF-8
// bytes are shown as the characters they stand for whatever the console's code page, where
// WriteFile would show each byte as a character of that code page. Bytes sent to a file or a
// pipe (a redirected output) are written unchanged. Only whole UTF-8 sequences may be given.
BOOL Write_bytes_or_console_text(HANDLE handle, const void* bytes, DWORD count, DWORD* written);

// Whether the handle is a console.
bool Is_console(HANDLE handle);

// Writes all of `bytes` to a handle that stays the caller's; a failure throws Listing_error with
// the mapped code.
void Write_all_to_handle(HANDLE handle, std::string_view bytes);

}  // namespace sorvane
