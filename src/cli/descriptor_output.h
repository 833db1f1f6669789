#pragma once

#include <string_view>

namespace sorvane {

// Writes all of `bytes` to a descriptor that stays the caller's, such as the standard output.
// A failure throws Listing_error with the mapped code, as a listing file's would: a full disk
// gives "Disque plein", a pipe whose reader has gone "Erreur E/S 32" (where SIGPIPE is ignored).
void Write_all(int fd, std::string_view bytes);

}  // namespace sorvane
