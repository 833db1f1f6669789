#pragma once

#include <string>

namespace sorvane {

// The name of a temporary file of this process, held while the file exists under that name, so
// that a signal that ends the process removes the file first (see Remove_registered_files). A
// few names can be held at once; past that a name is simply not held, and a killed run leaves
// that file behind as it would without this.
class Registered_temporary_file {
 public:
  Registered_temporary_file() = default;
  // `folder` must stay open for as long as the name is held.
  Registered_temporary_file(int folder, const std::string& name);
  ~Registered_temporary_file() { Release(); }
  Registered_temporary_file(Registered_temporary_file&& other) noexcept;
  Registered_temporary_file& operator=(Registered_temporary_file&& other) noexcept;
  Registered_temporary_file(const Registered_temporary_file&) = delete;
  Registered_temporary_file& operator=(const Registered_temporary_file&) = delete;

  // The file is gone or has its final name: a signal no longer removes it.
  void Release();

 private:
  int slot_ = -1;
};

// Removes every file whose name is held. Only async-signal-safe calls: it is made from a signal
// handler.
void Remove_registered_files() noexcept;

}  // namespace sorvane
