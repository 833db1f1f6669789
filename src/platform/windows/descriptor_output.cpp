/*
 * Writes to C file descriptors through the Windows handle beneath each, and tells a write that
 * failed because the pipe's reader left from other failures.
 */
#include "platform/descriptor_output.h"

#include <windows.h>

#include <io.h>

#include "platform/windows/error_codes.h"
#include "platform/windows/handle_output.h"
#include "platform/windows/windows_listing_file.h"

namespace sorvane {

namespace {

HANDLE Handle_of(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  // _get_osfhandle reports a bad descriptor through errno, not GetLastError, so the Windows code
  // is named here.
  if (handle == INVALID_HANDLE_VALUE) Throw_system_error(ERROR_INVALID_HANDLE);
  return handle;
}

}  // namespace

void Write_all(int fd, std::string_view bytes) {
  Write_all_to_handle(Handle_of(fd), bytes);
}

bool Is_reader_gone(const Listing_error& error) {
  // The report's table has none of these codes, so the error still carries Windows' own number.
  return error.Code() == ERROR_NO_DATA || error.Code() == ERROR_BROKEN_PIPE ||
         error.Code() == ERROR_PIPE_NOT_CONNECTED;
}

std::unique_ptr<Listing_file> Listing_file_on_descriptor(int fd) {
  return Windows_listing_file::On_handle(Handle_of(fd));
}

}  // namespace sorvane
