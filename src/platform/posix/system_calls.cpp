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

}  // namespace

const System_calls& Real_system_calls() {
  static const System_calls calls{
      &Open_at,      &::fdopendir, &::readdir,   &::fstatat,   &::fstatfs,
      &::readlinkat, &::write,     &::fsync,     &::close,     &::renameat,
      &::unlinkat,   &::linkat,    &::fsetxattr, &::fallocate, &::pread,
  };
  return calls;
}

}  // namespace sorvane
