#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/buffered_listing_file.h"
#include "platform/windows/interrupted_run_cleanup.h"

namespace sorvane {

// The write call a listing file makes, so that tests can put a short or failing one in its place.
using Write_file_call = BOOL (*)(HANDLE file, const void* bytes, DWORD count, DWORD* written);
// The call that puts the new file in the earlier one's place (ReplaceFileW), so that tests can
// have it refused as Windows refuses it.
using Replace_file_call = BOOL (*)(const wchar_t* replaced, const wchar_t* replacement);

// A listing file over a Windows file handle. Lines are gathered in a buffer and handed to the
// system with WriteFile; every failure of a create, write, flush, close or rename throws
// Listing_error with the mapped code, a short write included (the rest is written, and if the
// system then refuses it, that refusal is what is reported).
//
// A file on a disk is written only once the listing is whole: the lines go to a new hidden
// file beside it (".name.sorvane-XXXXXX"), which Close flushes to the disk and then puts in the
// destination's place (ReplaceFileW over a file, MoveFileExW where there was none), so that the
// destination holds either its old bytes or the whole new listing. The replaced file's
// attributes (hidden, archive...) are kept. A file that the user could not open for writing
// (read-only, refused by its rights, held by another program that lets no one write it) is
// refused before the run writes anything. Where the system refuses to replace a file that may
// be written (a folder that takes no new file or lets no file be deleted, a program holding the
// file without letting others delete it), the whole listing is copied into it at the end. What
// is not a file on a disk (NUL, CON, a pipe) is written in place as the lines come. While the
// run writes, other programs may read the file but not write it. Every failure names the file
// as it was given. Ctrl+C, Ctrl+Break or the console closed delete the hidden file (see
// Clean_up_when_interrupted), and a hidden file left over from a run killed outright an hour ago
// or more is deleted by the next run on the same destination.
class Windows_listing_file final : public Buffered_listing_file {
 public:
  static std::unique_ptr<Windows_listing_file> Create(const std::string& path,
                                                      Write_file_call write = nullptr,
                                                      Replace_file_call replace = nullptr);
  // Writes to a handle that stays the caller's, such as the standard output: Close flushes the
  // buffer but leaves the handle open.
  static std::unique_ptr<Windows_listing_file> On_handle(HANDLE handle,
                                                         Write_file_call write = nullptr);

  ~Windows_listing_file() override;

 private:
  // The file the lines go to and what becomes of it at Close.
  struct Target {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool owned = false;             // closed by this object
    std::wstring temporary_path;    // set when the lines go to a file beside the destination
    std::wstring destination_path;  // where the temporary file goes at Close
    bool replaces_a_file = false;   // a file stood there when the run began
    DWORD final_attributes = 0;     // given to the temporary file before it goes there
    bool staged_apart = false;      // the lines go to the temporary folder, deleted on closing
    Replace_file_call replace = nullptr;
    Registered_temporary_file registration;  // deleted by a console's Ctrl+C while it is held
  };
  Windows_listing_file(Target target, std::string path, Write_file_call write);
  void Write_all(std::string_view bytes) override;
  void Put_in_place() override;
  void Discard() noexcept override;
  [[noreturn]] void Throw_closed() const override;
  void Write_all_to(HANDLE handle, std::string_view bytes);
  void Close_handle();
  // The temporary file is gone or has become the destination.
  void Forget_temporary_file() noexcept;
  void Copy_into_destination(HANDLE listing);

  Target target_;
  Write_file_call write_;
};

class Windows_listing_file_creator final : public Listing_file_creator {
 public:
  std::unique_ptr<Listing_file> Create(const std::string& path) override;
};

}  // namespace sorvane
