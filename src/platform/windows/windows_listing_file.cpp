#include "platform/windows/windows_listing_file.h"

#include <algorithm>
#include <iterator>
#include <random>

#include "platform/windows/error_codes.h"
#include "platform/windows/handle_output.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

BOOL System_write(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  return ::WriteFile(file, bytes, count, written, nullptr);
}

struct Handle_closer {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Owned_handle = std::unique_ptr<void, Handle_closer>;

// The attributes that the new listing takes over from the file it replaces.
constexpr DWORD Kept_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A name for the temporary file beside the destination: ".catalogue.txt.sorvane-k3x9qa".
std::wstring Temporary_path_for(const std::wstring& destination) {
  static constexpr wchar_t Letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(Letters) - 2);
  const std::size_t name_start = destination.find_last_of(L"\\/:") + 1;  // npos + 1 is 0
  std::wstring path =
      destination.substr(0, name_start) + L"." + destination.substr(name_start) + L".sorvane-";
  for (int i = 0; i < 6; ++i) path += Letters[pick(random)];
  return path;
}

// What stands at the destination: nothing yet, a file on a disk (with its attributes), or
// something that is written in place (a device or a pipe), then opened for writing.
struct Destination {
  bool exists = false;
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  HANDLE in_place = INVALID_HANDLE_VALUE;
};

Destination Look_at_destination(const std::wstring& path, const std::string& named) {
  Destination destination;
  // Asking for no access at all opens even a file that another program holds, and tells a
  // folder (refused without FILE_FLAG_BACKUP_SEMANTICS) from a file.
  const HANDLE probe =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return destination;
    Throw_system_error(error, named);
  }
  const Owned_handle owner(probe);
  destination.exists = true;
  if (::GetFileType(probe) != FILE_TYPE_DISK) {
    destination.in_place = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (destination.in_place == INVALID_HANDLE_VALUE) Throw_last_error(named);
    return destination;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(probe, &information)) Throw_last_error(named);
  // Opening a read-only file for writing is refused; replacing it must be refused as well.
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    Throw_system_error(ERROR_ACCESS_DENIED, named);
  }
  destination.attributes = information.dwFileAttributes & Kept_attributes;
  return destination;
}

// Opens the destination itself, emptied, for a file whose folder takes no new file but that
// may itself be written. Opening it with CREATE_ALWAYS would be refused for a hidden file.
HANDLE Opened_in_place(const std::wstring& path) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && !::SetEndOfFile(file)) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

}  // namespace

std::unique_ptr<Windows_listing_file> Windows_listing_file::Create(const std::string& path,
                                                                   Write_file_call write) {
  const std::wstring destination_path = System_path(path);
  const Destination destination = Look_at_destination(destination_path, path);
  Target target;
  target.owned = true;
  if (destination.in_place != INVALID_HANDLE_VALUE) {
    target.handle = destination.in_place;
    // CON is a console: its text is shown as characters, whatever the console's code page.
    return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(
        target, path, write != nullptr ? write : &Write_bytes_or_console_text));
  }
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    target.temporary_path = Temporary_path_for(destination_path);
    // Hidden while it is being written: it is not the listing yet.
    target.handle = ::CreateFileW(target.temporary_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = target.handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
  }
  if (error == ERROR_SUCCESS) {
    target.destination_path = destination_path;
    target.replaces_a_file = destination.exists;
    target.final_attributes = destination.attributes;
    return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(target, path, write));
  }
  target.temporary_path.clear();
  if (!destination.exists || error != ERROR_ACCESS_DENIED) Throw_system_error(error, path);
  target.handle = Opened_in_place(destination_path);
  if (target.handle == INVALID_HANDLE_VALUE) Throw_last_error(path);
  return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(target, path, write));
}

std::unique_ptr<Windows_listing_file> Windows_listing_file::On_handle(HANDLE handle,
                                                                      Write_file_call write) {
  Target target;
  target.handle = handle;
  return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(
      target, {}, write != nullptr ? write : &Write_bytes_or_console_text));
}

Windows_listing_file::Windows_listing_file(Target target, std::string path, Write_file_call write)
    : target_(std::move(target)),
      path_(std::move(path)),
      write_(write != nullptr ? write : &System_write) {
  buffer_.reserve(Buffer_size);
}

Windows_listing_file::~Windows_listing_file() {
  // Reached without Close only when a run stopped on a failure: the temporary file goes, and
  // the destination keeps what it held.
  if (!closed_) Discard();
}

void Windows_listing_file::Discard() {
  if (target_.owned && target_.handle != INVALID_HANDLE_VALUE) ::CloseHandle(target_.handle);
  target_.handle = INVALID_HANDLE_VALUE;
  if (!target_.temporary_path.empty()) ::DeleteFileW(target_.temporary_path.c_str());
}

void Windows_listing_file::Write_line(std::string_view line) {
  if (closed_) Throw_system_error(ERROR_INVALID_HANDLE, path_);
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= Buffer_size) Flush();
}

void Windows_listing_file::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(buffer_.size() - done, 1 << 30));
    DWORD written = 0;
    const BOOL succeeded = write_(target_.handle, buffer_.data() + done, count, &written);
    if (!succeeded || written == 0) {
      // WriteFile stores nothing and names no reason only when the device is at fault.
      const DWORD error = succeeded ? ERROR_WRITE_FAULT : ::GetLastError();
      buffer_.clear();
      Throw_system_error(error, path_);
    }
    done += written;
  }
  buffer_.clear();
}

void Windows_listing_file::Close() {
  if (closed_) return;
  closed_ = true;
  try {
    Flush();
    Put_in_place();
  } catch (...) {
    Discard();
    throw;
  }
}

void Windows_listing_file::Put_in_place() {
  if (!target_.owned) return;
  // A listing that takes the place of an earlier one reaches the disk before its name does, so
  // that a crash right after the move cannot leave an empty or cut file where the earlier
  // listing was.
  if (target_.replaces_a_file && !::FlushFileBuffers(target_.handle)) Throw_last_error(path_);
  const HANDLE handle = target_.handle;
  target_.handle = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(handle)) Throw_last_error(path_);
  if (target_.temporary_path.empty()) return;
  const wchar_t* const temporary = target_.temporary_path.c_str();
  const wchar_t* const destination = target_.destination_path.c_str();
  const DWORD attributes =
      target_.final_attributes != 0 ? target_.final_attributes : FILE_ATTRIBUTE_NORMAL;
  if (!::SetFileAttributesW(temporary, attributes)) Throw_last_error(path_);
  // ReplaceFileW is the call made for this: MoveFileExW refuses to replace a hidden or system
  // file, and ReplaceFileW keeps the replaced file's attributes and rights. Where the file has
  // gone meanwhile, or there was none, the temporary file is moved there.
  bool in_place =
      target_.replaces_a_file && ::ReplaceFileW(destination, temporary, nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  if (!in_place) {
    const DWORD error = ::GetLastError();
    if (target_.replaces_a_file && error != ERROR_FILE_NOT_FOUND) Throw_system_error(error, path_);
    in_place =
        ::MoveFileExW(temporary, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!in_place) Throw_last_error(path_);
  }
  target_.temporary_path.clear();
}

std::unique_ptr<Listing_file> Windows_listing_file_creator::Create(const std::string& path) {
  return Windows_listing_file::Create(path);
}

}  // namespace sorvane
