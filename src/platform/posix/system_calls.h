#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

namespace sorvane {

// The system calls that the POSIX layer makes to read folders and tracks and to write listing
// files, gathered in one table so that a test can make any one of them fail (with an errno of
// its choosing, after so many calls) and see what the run does, the way a real disk or share
// would fail.
struct System_calls {
  int (*open_at)(int folder, const char* name, int flags, mode_t mode);
  DIR* (*open_folder_stream)(int descriptor);  // fdopendir
  dirent* (*read_folder)(DIR* stream);         // readdir; null with errno at the end or a failure
  int (*stat_at)(int folder, const char* name, struct stat* status, int flags);
  int (*stat_file_system)(int descriptor, struct statfs* status);  // fstatfs
  ssize_t (*read_link_at)(int folder, const char* name, char* buffer, size_t size);
  ssize_t (*write)(int descriptor, const void* bytes, size_t count);
  int (*sync)(int descriptor);  // fsync
  int (*close)(int descriptor);
  int (*rename_at)(int from_folder, const char* from, int to_folder, const char* to);
  int (*unlink_at)(int folder, const char* name, int flags);
  // What replacing a listing file needs besides: naming a file made without a name (linkat),
  // giving the new file the extended attributes of the one it replaces (fsetxattr) and
  // reserving the room for a listing copied into an earlier file (fallocate).
  int (*link_at)(int from_folder, const char* from, int to_folder, const char* to, int flags);
  int (*set_attribute)(int descriptor, const char* name, const void* value, size_t size, int flags);
  int (*allocate)(int descriptor, int mode, off_t offset, off_t length);
  ssize_t (*read_at)(int descriptor, void* bytes, size_t count, off_t offset);  // pread
  // Whether the kernel refuses to follow a link that another user put in a sticky
  // world-writable folder (fs.protected_symlinks): where it does not, Sorvane refuses it itself.
  bool (*kernel_protects_links)();
};

// The system's own calls.
const System_calls& Real_system_calls();

}  // namespace sorvane
