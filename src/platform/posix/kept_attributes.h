#pragma once

#include <sys/stat.h>

#include "platform/posix/system_calls.h"

namespace sorvane {

// Gives the file open at `copy` what the file open at `original` (whose status is `status`)
// holds besides its bytes: its owner and group, its permission bits (set-user-ID and sticky
// included), its ACLs and its other extended attributes, and no attribute that the original
// lacks (such as the access ACL that a folder's default ACL gives a new file). Returns whether
// all of it could be kept; the system refuses some of it to a user who is not the super-user
// (giving a file to someone else, a group the user is not in, attributes of the trusted
// namespace).
bool Keep_attributes(int original, const struct stat& status, int copy, const System_calls& calls);

}  // namespace sorvane
