#include "platform/windows/file_byte_source.h"

#include <algorithm>

#include "platform/windows/system_path.h"

namespace sorvane {

std::unique_ptr<File_byte_source> File_byte_source::Open_regular(const std::string& path) {
  const std::wstring system_path = System_path(path);
  // A device name (NUL, CON, COM1...) or a pipe would be opened as such, and a read from it
  // could wait forever; only what the file system holds as a file is opened at all.
  const DWORD attributes = ::GetFileAttributesW(system_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return nullptr;
  }
  const HANDLE handle = ::CreateFileW(system_path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  // Confirmed on the handle: what was opened is a file on a disk.
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) ||
      size.QuadPart < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::unique_ptr<File_byte_source>(
      new File_byte_source(handle, static_cast<std::uint64_t>(size.QuadPart)));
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
    if (!::ReadFile(handle_, out.data() + done, count, &got, &at) || got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace sorvane
