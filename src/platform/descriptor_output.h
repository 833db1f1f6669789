#pragma once

#include <memory>
#include <string_view>

#include "listing/listing_error.h"
#include "listing/listing_file.h"

namespace sorvane {

// Writes all of `bytes` to a descriptor that stays the caller's, such as the standard output.
// A failure throws Listing_error with the mapped code, as a listing file's would: a full disk
// gives "Disque plein", a pipe whose reader has gone "Tube brisé" (EPIPE on Linux, where SIGPIPE
// is ignored; ERROR_NO_DATA on Windows).
void Write_all(int fd, std::string_view bytes);

// Whether a failure to write is the one a pipe gives when its reader has gone: EPIPE on Linux,
// ERROR_NO_DATA, ERROR_BROKEN_PIPE or ERROR_PIPE_NOT_CONNECTED on Windows.
bool Is_reader_gone(const Listing_error& error);

// A listing file written to a descriptor that stays the caller's, such as the standard output:
// written like a file, but left open when the run closes its file.
std::unique_ptr<Listing_file> Listing_file_on_descriptor(int fd);

}  // namespace sorvane
