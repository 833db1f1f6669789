#pragma once

#include <string>

namespace sorvane {

// The path of a temporary file of this process, held while the file exists under that name, so
// that a console event that ends the process (Ctrl+C, Ctrl+Break, the console closed) deletes
// the file first (see Remove_registered_files). The file must be open with FILE_SHARE_DELETE,
// so that it can be deleted while this process still writes it. A few paths can be held at
// once; past that a path is simply not held, and an interrupted run leaves that file behind as
// it would without this.
class Registered_temporary_file {
 public:
  Registered_temporary_file() = default;
  explicit Registered_temporary_file(const std::wstring& path);
  ~Registered_temporary_file() { Release(); }
  Registered_temporary_file(Registered_temporary_file&& other) noexcept;
  Registered_temporary_file& operator=(Registered_temporary_file&& other) noexcept;
  Registered_temporary_file(const Registered_temporary_file&) = delete;
  Registered_temporary_file& operator=(const Registered_temporary_file&) = delete;

  // The file is gone or has its final name: an interruption no longer deletes it.
  void Release();

 private:
  int slot_ = -1;
};

// Deletes every file whose path is held, and keeps every path from being given back or taken
// for good: the process is ending. Made from the console event's own thread, while the run may
// go on in others.
void Remove_registered_files() noexcept;

}  // namespace sorvane
