#pragma once

#include <string>

#include "platform/posix/folder_descriptor.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// Where a path leads once its links are followed: the folder that holds its last name, and that
// name, which is no link (or one of the kernel's own, see below), or is not there yet.
struct Resolved_path {
  Unique_descriptor folder;  // open for reading, as Open_folder opens a folder
  std::string name;
  // The name is a link of /proc's, whose text does not say where it leads (a pipe's
  // "pipe:[1234]" for /dev/stdout): only the kernel can follow it.
  bool kernel_link = false;
};

// Finds where `path` leads as the kernel does, one name at a time, each opened from the folder
// before without following it, so that every link on the way, the last name's included, is
// looked at on what was opened and followed by Sorvane itself: at most 40 of them (ELOOP), and
// none that the kernel's protection of sticky world-writable folders (fs.protected_symlinks)
// would refuse to follow. That rule is the kernel's: a link in a folder that is both sticky and
// writable by all is followed only by its owner, or when its owner also owns the folder; any
// other is refused with EACCES, the kernel's own refusal. For writing through links where the
// kernel's protection is off. Throws Listing_error naming `path` when a folder on the way cannot
// be opened or a link is refused.
Resolved_path Resolve_with_protected_links(const std::string& path, const System_calls& calls);

}  // namespace sorvane
