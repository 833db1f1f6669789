/*
 * Gives the program its standard streams, arguments and current folder, with text from the wide
 * Windows calls turned into UTF-8. Standard error has a stream of its own: it passes its bytes to
 * Standard_error_buffer, which looks up the handle again at each write.
 */
#include "platform/process.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <streambuf>

#include "platform/windows/error_codes.h"
#include "platform/windows/handle_output.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

// The standard error as a stream: each piece goes to the handle at once, with no buffer of
// the C runtime's in between, and a console shows it as text.
class Standard_error_buffer final : public std::streambuf {
 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    // With no standard error, the text is dropped but counted as written, so the stream does not
    // go bad.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return count;
    DWORD written = 0;
    for (std::streamsize done = 0; done < count; done += written) {
      if (!Write_bytes_or_console_text(handle, bytes + done, static_cast<DWORD>(count - done),
                                       &written) ||
          written == 0) {
        return done;
      }
    }
    return count;
  }
  int_type overflow(int_type c) override {
    // End-of-file carries no character to write; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
};

struct Local_freer {
  void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

}  // namespace

void Prepare_standard_streams() {
  // Text mode would turn \n into \r\n on output and, on input, end the data at Ctrl+Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> Program_arguments(int argc, const char* const* argv) {
  int count = 0;
  // The wide command line keeps characters that argv, in the ANSI code page, may lose.
  const std::unique_ptr<wchar_t*, Local_freer> wide(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!wide) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

std::ostream& Standard_error_stream() {
  static Standard_error_buffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

std::string Current_folder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0) Throw_last_error();
    // On success the length leaves out the closing zero; otherwise it is the size needed with it:
    // a folder of 300 characters gives 301, then 300.
    if (length < folder.size()) {
      folder.resize(length);
      return Utf8(folder);
    }
    folder.resize(length);
  }
}

}  // namespace sorvane
