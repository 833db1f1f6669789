#include "platform/windows/windows_listing_file.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>

#include "platform/windows/error_codes.h"
#include "platform/windows/handle_output.h"
#include "platform/windows/interrupted_run_cleanup.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

BOOL System_write(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  return ::WriteFile(file, bytes, count, written, nullptr);
}

BOOL System_replace(const wchar_t* replaced, const wchar_t* replacement) {
  return ::ReplaceFileW(replaced, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr);
}

struct Handle_closer {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Owned_handle = std::unique_ptr<void, Handle_closer>;

// The attributes that the new listing takes over from the file it replaces.
constexpr DWORD Kept_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

constexpr std::wstring_view Letters = L"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t Random_letters = 6;

// Where the name of a path begins, after its folder.
std::size_t Name_start(const std::wstring& path) {
  return path.find_last_of(L"\\/:") + 1;  // npos + 1 is 0
}

// What the temporary paths of one destination begin with: ".catalogue.txt.sorvane-".
std::wstring Temporary_path_prefix(const std::wstring& destination) {
  const std::size_t name_start = Name_start(destination);
  return destination.substr(0, name_start) + L"." + destination.substr(name_start) + L".sorvane-";
}

// A name for the temporary file beside the destination: ".catalogue.txt.sorvane-k3x9qa".
std::wstring Temporary_path_for(const std::wstring& destination) {
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
  std::wstring path = Temporary_path_prefix(destination);
  for (std::size_t i = 0; i < Random_letters; ++i) path += Letters[pick(random)];
  return path;
}

struct Find_closer {
  void operator()(HANDLE find) const { ::FindClose(find); }
};

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A run killed outright (the task manager, a crash, a power cut, a log-off) leaves its hidden
// file. A later run on the same destination deletes those that are plain hidden files of that
// destination's temporary names and have not been written for an hour by the clock of the file
// system that holds them (taken from the file just made there): no run that is still going
// leaves its file unwritten for so long.
void Remove_left_over_files(const std::wstring& destination, HANDLE just_made) {
  constexpr std::uint64_t Hour_in_ticks = 60ull * 60 * 10'000'000;  // of 100 ns
  FILETIME made{};
  if (!::GetFileTime(just_made, nullptr, nullptr, &made)) return;
  const std::wstring prefix = Temporary_path_prefix(destination);
  const std::wstring folder = prefix.substr(0, Name_start(prefix));
  const std::wstring name_prefix = prefix.substr(folder.size());
  WIN32_FIND_DATAW found{};
  const std::unique_ptr<void, Find_closer> find(::FindFirstFileExW(
      (prefix + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (find.get() == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name(found.cFileName);
    // The system's own matching also takes short 8.3 names: the name itself is checked. Names
    // are compared as the file system compares them, whatever their case.
    if (name.size() != name_prefix.size() + Random_letters ||
        ::CompareStringOrdinal(name.data(), static_cast<int>(name_prefix.size()),
                               name_prefix.data(), static_cast<int>(name_prefix.size()),
                               TRUE) != CSTR_EQUAL ||
        name.find_first_not_of(Letters, name_prefix.size()) != std::wstring_view::npos) {
      continue;
    }
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) == 0 ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        Ticks(found.ftLastWriteTime) + Hour_in_ticks >= Ticks(made)) {
      continue;
    }
    ::DeleteFileW((folder + std::wstring(name)).c_str());
  } while (::FindNextFileW(find.get(), &found));
}

// The destination opened for writing, unchanged. Opening it with CREATE_ALWAYS would be refused
// for a hidden file.
HANDLE Opened_for_writing(const std::wstring& path, DWORD sharing) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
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
  // A file that the user could not write is never replaced: a read-only one, one whose rights
  // refuse writing, one that another program holds without letting others write it. The run
  // is refused before it writes anything.
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    Throw_system_error(ERROR_ACCESS_DENIED, named);
  }
  const Owned_handle writable(
      Opened_for_writing(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
  if (writable.get() == INVALID_HANDLE_VALUE) Throw_last_error(named);
  destination.attributes = information.dwFileAttributes & Kept_attributes;
  return destination;
}

// A file in the temporary folder, deleted by the system as soon as it is closed (or the
// process ends), for a listing that is copied into its destination once whole.
HANDLE Staged_apart() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length > folder.size()) return INVALID_HANDLE_VALUE;
  folder.resize(length);
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    file = ::CreateFileW(Temporary_path_for(folder + L"listing").c_str(),
                         GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return file;
}

// The refusals of ReplaceFileW and MoveFileExW that writing into the file itself gets past: a
// folder that lets the user write the file but not delete or rename it, a program that holds
// the file without letting others delete it, another volume.
bool Replacement_refused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_NOT_SAME_DEVICE ||
         error == ERROR_LOCK_VIOLATION;
}

}  // namespace

std::unique_ptr<Windows_listing_file> Windows_listing_file::Create(const std::string& path,
                                                                   Write_file_call write,
                                                                   Replace_file_call replace) {
  const std::wstring destination_path = System_path(path);
  const Destination destination = Look_at_destination(destination_path, path);
  Target target;
  target.owned = true;
  target.replace = replace != nullptr ? replace : &System_replace;
  if (destination.in_place != INVALID_HANDLE_VALUE) {
    target.handle = destination.in_place;
    // CON is a console: its text is shown as characters, whatever the console's code page.
    return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(
        std::move(target), path, write != nullptr ? write : &Write_bytes_or_console_text));
  }
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    target.temporary_path = Temporary_path_for(destination_path);
    // Hidden while it is being written: it is not the listing yet. Deleting it is shared, so
    // that an interrupted run deletes it while it is still open (Clean_up_when_interrupted).
    target.handle = ::CreateFileW(target.temporary_path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = target.handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
  }
  if (error == ERROR_SUCCESS) {
    target.registration = Registered_temporary_file(target.temporary_path);
    Remove_left_over_files(destination_path, target.handle);
    target.destination_path = destination_path;
    target.replaces_a_file = destination.exists;
    target.final_attributes = destination.attributes;
    return std::unique_ptr<Windows_listing_file>(
        new Windows_listing_file(std::move(target), path, write));
  }
  target.temporary_path.clear();
  if (!destination.exists || error != ERROR_ACCESS_DENIED) Throw_system_error(error, path);
  // A folder that takes no new file: the listing goes into the file itself once whole.
  target.handle = Staged_apart();
  if (target.handle == INVALID_HANDLE_VALUE) Throw_last_error(path);
  target.destination_path = destination_path;
  target.replaces_a_file = true;
  target.staged_apart = true;
  return std::unique_ptr<Windows_listing_file>(
      new Windows_listing_file(std::move(target), path, write));
}

std::unique_ptr<Windows_listing_file> Windows_listing_file::On_handle(HANDLE handle,
                                                                      Write_file_call write) {
  Target target;
  target.handle = handle;
  return std::unique_ptr<Windows_listing_file>(new Windows_listing_file(
      std::move(target), {}, write != nullptr ? write : &Write_bytes_or_console_text));
}

Windows_listing_file::Windows_listing_file(Target target, std::string path, Write_file_call write)
    : Buffered_listing_file(std::move(path)),
      target_(std::move(target)),
      write_(write != nullptr ? write : &System_write) {}

Windows_listing_file::~Windows_listing_file() {
  // Reached without Close only when a run stopped on a failure: the temporary file goes, and
  // the destination keeps what it held.
  Discard_unless_closed();
}

void Windows_listing_file::Discard() noexcept {
  if (target_.owned && target_.handle != INVALID_HANDLE_VALUE) ::CloseHandle(target_.handle);
  target_.handle = INVALID_HANDLE_VALUE;
  if (!target_.temporary_path.empty()) ::DeleteFileW(target_.temporary_path.c_str());
  Forget_temporary_file();
}

void Windows_listing_file::Forget_temporary_file() noexcept {
  target_.temporary_path.clear();
  target_.registration.Release();
}

void Windows_listing_file::Throw_closed() const {
  Throw_system_error(ERROR_INVALID_HANDLE, Path());
}

void Windows_listing_file::Write_all(std::string_view bytes) {
  Write_all_to(target_.handle, bytes);
}

void Windows_listing_file::Write_all_to(HANDLE handle, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    DWORD written = 0;
    const BOOL succeeded = write_(handle, bytes.data() + done, count, &written);
    if (!succeeded || written == 0) {
      // WriteFile stores nothing and names no reason only when the device is at fault.
      Throw_system_error(succeeded ? ERROR_WRITE_FAULT : ::GetLastError(), Path());
    }
    done += written;
  }
}

void Windows_listing_file::Put_in_place() {
  if (!target_.owned) return;
  if (target_.staged_apart) {
    Copy_into_destination(target_.handle);
    Close_handle();  // which deletes the file
    return;
  }
  // A listing that takes the place of an earlier one reaches the disk before its name does, so
  // that a crash right after the move cannot leave an empty or cut file where the earlier
  // listing was.
  if (target_.replaces_a_file && !::FlushFileBuffers(target_.handle)) Throw_last_error(Path());
  Close_handle();
  if (target_.temporary_path.empty()) return;
  const wchar_t* const temporary = target_.temporary_path.c_str();
  const wchar_t* const destination = target_.destination_path.c_str();
  const DWORD attributes =
      target_.final_attributes != 0 ? target_.final_attributes : FILE_ATTRIBUTE_NORMAL;
  if (!::SetFileAttributesW(temporary, attributes)) Throw_last_error(Path());
  // ReplaceFileW is the call made for this: MoveFileExW refuses to replace a hidden or system
  // file, and ReplaceFileW keeps the replaced file's attributes and rights. Where the file has
  // gone meanwhile, or there was none, the temporary file is moved there.
  if (target_.replaces_a_file && target_.replace(destination, temporary)) {
    Forget_temporary_file();
    return;
  }
  DWORD error = target_.replaces_a_file ? ::GetLastError() : ERROR_FILE_NOT_FOUND;
  // ERROR_UNABLE_TO_MOVE_REPLACEMENT: the earlier file is gone, the new one still has its
  // temporary name.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    if (::MoveFileExW(temporary, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Forget_temporary_file();
      return;
    }
    error = ::GetLastError();
  }
  if (!target_.replaces_a_file || !Replacement_refused(error)) Throw_system_error(error, Path());
  // The file cannot be replaced, but it may be written: the whole listing is copied into it.
  {
    const Owned_handle listing(::CreateFileW(temporary, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (listing.get() == INVALID_HANDLE_VALUE) Throw_last_error(Path());
    Copy_into_destination(listing.get());
  }
  ::DeleteFileW(temporary);
  Forget_temporary_file();
}

void Windows_listing_file::Close_handle() {
  const HANDLE handle = std::exchange(target_.handle, INVALID_HANDLE_VALUE);
  if (!::CloseHandle(handle)) Throw_last_error(Path());
}

void Windows_listing_file::Copy_into_destination(HANDLE listing) {
  if (::SetFilePointer(listing, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    Throw_last_error(Path());
  }
  const Owned_handle destination(
      Opened_for_writing(target_.destination_path, FILE_SHARE_READ | FILE_SHARE_WRITE));
  if (destination.get() == INVALID_HANDLE_VALUE) Throw_last_error(Path());
  std::string bytes(Buffer_size, '\0');
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(listing, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
      Throw_last_error(Path());
    }
    if (got == 0) break;
    Write_all_to(destination.get(), std::string_view(bytes.data(), got));
  }
  // What is left past the new end is the earlier listing's.
  if (!::SetEndOfFile(destination.get()) || !::FlushFileBuffers(destination.get())) {
    Throw_last_error(Path());
  }
}

std::unique_ptr<Listing_file> Windows_listing_file_creator::Create(const std::string& path) {
  return Windows_listing_file::Create(path);
}

}  // namespace sorvane
