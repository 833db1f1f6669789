#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "listing/listing_error.h"

namespace sorvane {

// The code of the default error report's table for a Windows error code (GetLastError), when
// the table names that failure. The table's 2, 3, 4 and 5 are Windows' own codes; both of
// Windows' full-disk codes are its "Disque plein".
std::optional<int> Table_code_of_system_error(std::uint32_t error);

// The failure of a Windows error code, as the default error report shows it, naming the file
// or folder concerned where there is one: a code the table does not name is "Erreur E/S n"
// with its own number.
Listing_error Error_of_system_error(std::uint32_t error, std::string path = {});

// Throws the failure of an error code, or of GetLastError().
[[noreturn]] void Throw_system_error(std::uint32_t error, std::string path = {});
[[noreturn]] void Throw_last_error(std::string path = {});

}  // namespace sorvane
