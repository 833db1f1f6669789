// The Windows layer in the contract suite.
#include "platform/contract/contract_system.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_directory_search.h"
#include "platform/windows/windows_listing_file.h"

namespace sorvane::testing {

namespace {

// A disk with this much room left for the listing file that writes through the call below.
std::size_t room_left = 0;

BOOL Write_until_the_disk_is_full(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  if (room_left == 0) {
    *written = 0;
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  const auto part = static_cast<DWORD>(std::min<std::size_t>(count, room_left));
  const BOOL succeeded = ::WriteFile(file, bytes, part, written, nullptr);
  if (succeeded) room_left -= *written;
  return succeeded;
}

void Set_attributes(const std::wstring& path, DWORD attributes) {
  if (!::SetFileAttributesW(path.c_str(), attributes)) {
    throw std::runtime_error("cannot set the attributes of " + Utf8(path));
  }
}

class Windows_system final : public Contract_system {
 public:
  std::unique_ptr<Directory_search> Search() const override {
    return std::make_unique<Windows_directory_search>();
  }
  std::unique_ptr<Listing_file> Create_listing_file(const std::string& path) const override {
    return Windows_listing_file::Create(path);
  }
  std::unique_ptr<Listing_file> Create_listing_file_filling_the_disk_after(
      const std::string& path, std::size_t bytes) const override {
    room_left = bytes;
    return Windows_listing_file::Create(path, &Write_until_the_disk_is_full);
  }

  std::string Joined(const std::string& folder, const std::string& name) const override {
    return folder + "\\" + name;
  }
  // The hidden attribute.
  std::string Make_hidden(Temp_folder& folder, const std::string& name,
                          bool is_folder) const override {
    const auto path = is_folder ? folder.Make_folder(name) : folder.Write_file(name);
    Set_attributes(path.wstring(),
                   FILE_ATTRIBUTE_HIDDEN | (is_folder ? FILE_ATTRIBUTE_DIRECTORY : 0));
    return name;
  }
  // A lone surrogate, which no UTF-8 can hold: kept as the three bytes UTF-8's rule gives it.
  // NTFS holds such names; Wine, whose files have UTF-8 names on Linux, refuses them.
  std::optional<std::string> Make_file_with_unrepresentable_name(
      Temp_folder& folder, const std::string& before, const std::string& after) const override {
    const std::wstring name = Wide(before) + L'\xD800' + Wide(after);
    const HANDLE file = ::CreateFileW((folder.Path().wstring() + L"\\" + name).c_str(),
                                      GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    ::CloseHandle(file);
    return Utf8(name);
  }
  // Wine gives a Windows program the rights of the user who runs it, whatever a folder's
  // access list says.
  bool Make_unreadable_folder(Temp_folder&, const std::string&) const override { return false; }
  void Make_read_only(Temp_folder& folder, const std::string& name) const override {
    Set_attributes((folder.Path() / Path_of_utf8(name)).wstring(), FILE_ATTRIBUTE_READONLY);
  }
  int Without_privileges(const std::function<int()>& action) const override { return action(); }

  // FindFirstFileExW on "missing\*" finds no path.
  std::string Missing_folder_report() const override { return "Nom de fichier incorrect."; }
  // Windows versions differ on a file searched as a folder.
  std::optional<std::string> File_as_folder_report() const override { return std::nullopt; }
};

}  // namespace

const Contract_system& This_system() {
  static const Windows_system system;
  return system;
}

}  // namespace sorvane::testing
