#include "platform/posix/system_calls.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace sorvane {

namespace {

// openat takes its mode through "...", so it cannot stand in the table as it is.
int Open_at(int folder, const char* name, int flags, mode_t mode) {
  return ::openat(folder, name, flags, mode);
}

// Read at each call: the setting may change while the program runs. Without /proc the kernel's
// protection cannot be known, and is not counted on.
bool Kernel_protects_links() {
  std::FILE* setting = std::fopen("/proc/sys/fs/protected_symlinks", "re");
  if (setting == nullptr) return false;
  const int value = std::fgetc(setting);
  std::fclose(setting);
  return value != EOF && value != '0';
}

}  // namespace

const System_calls& Real_system_calls() {
  static const System_calls calls{
      &Open_at,     &::fdopendir,  &::readdir,  &::fstatat,
      &::fstatfs,   &::readlinkat, &::write,    &::fsync,
      &::close,     &::renameat,   &::unlinkat, &::linkat,
      &::fsetxattr, &::fallocate,  &::pread,    &Kernel_protects_links,
  };
  return calls;
}

}  // namespace sorvane
