#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_error.h"

namespace sorvane {

// The code of the default error report's table for a Windows error code (GetLastError), when
// the table names that failure. The table's 2, 3, 4 and 5 are Windows' own codes; the names
// that Windows will not take are its 3, a disk protected against writing its 5, and both of
// Windows' full-disk codes are its "Disque plein".
std::optional<int> Table_code_of_system_error(std::uint32_t error);

// The system's own text for a Windows error code that the table does not name: the errno's text
// where the code stands for the same condition as an errno that has one (ERROR_BROKEN_PIPE and
// EPIPE), a text of its own for the failures that Windows users meet ("Fichier utilisé par un
// autre programme" for a sharing violation).
std::optional<std::string_view> System_text_of_system_error(std::uint32_t error);

// The failure of a Windows error code, as the default error report shows it, naming the file
// or folder concerned where there is one: a code the table does not name keeps its own number,
// with the system's text or as "Erreur E/S n".
Listing_error Error_of_system_error(std::uint32_t error, std::string path = {});

// Throws the failure of an error code, or of GetLastError().
[[noreturn]] void Throw_system_error(std::uint32_t error, std::string path = {});
[[noreturn]] void Throw_last_error(std::string path = {});

}  // namespace sorvane
