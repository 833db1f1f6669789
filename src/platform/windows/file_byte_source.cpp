#include "platform/windows/file_byte_source.h"

#include <algorithm>
#include <string_view>

#include "platform/windows/error_codes.h"
#include "platform/windows/system_path.h"

namespace sorvane {

namespace {

// A name that the folder no longer holds, as if the folder had been read a moment later: no
// track is there.
bool Is_gone(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Whether a path names a device by one of the reserved names (NUL, CON, COM1...), in whatever
// folder and with whatever extension: the system makes such a path the device's own, "\\.\CON".
// A path given the "\\?\" prefix is taken as it stands, a file of that name.
bool Names_a_device(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\")) return false;
  std::wstring full(MAX_PATH, L'\0');
  const DWORD length =
      ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  return length > 0 && length < full.size() &&
         std::wstring_view(full.data(), length).starts_with(L"\\\\.\\");
}

}  // namespace

std::unique_ptr<File_byte_source> File_byte_source::Open_regular(const std::string& path) {
  const std::wstring system_path = System_path(path);
  // A device name (NUL, CON, COM1...) or a pipe would be opened as such, and a read from it
  // could wait forever; only what the file system holds as a file is opened at all.
  if (Names_a_device(system_path)) return nullptr;
  const DWORD attributes = ::GetFileAttributesW(system_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Wine gives no attributes of a name that is neither a file nor a folder (a Linux FIFO,
    // socket or device in the folder), and says so with this code: it is no track, and it is
    // not opened, as a read from it could wait forever.
    if (Is_gone(error) || error == ERROR_INVALID_PARAMETER) return nullptr;
    Throw_system_error(error, path);
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return nullptr;
  const HANDLE handle = ::CreateFileW(system_path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (Is_gone(error)) return nullptr;
    Throw_system_error(error, path);
  }
  LARGE_INTEGER size{};
  // Confirmed on the handle: what was opened is a file on a disk.
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) ||
      size.QuadPart < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::unique_ptr<File_byte_source>(
      new File_byte_source(handle, static_cast<std::uint64_t>(size.QuadPart), path));
}

File_byte_source::~File_byte_source() {
  ::CloseHandle(handle_);
}

std::size_t File_byte_source::Read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size() && offset + done < size_) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const auto count = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1 << 30));
    DWORD got = 0;
    if (!::ReadFile(handle_, out.data() + done, count, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // the file shrank since it was opened
      Throw_system_error(error, path_);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace sorvane
