#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_error.h"

namespace sorvane {

// The code of the default error report's table for a system error number, when the table
// names that failure.
std::optional<int> Table_code_of_errno(int errnum);

// The system's own text for an error number that the table does not name, where Sorvane has
// one ("Trop de liens symboliques"); the others are shown as "Erreur E/S n".
std::optional<std::string_view> System_text_of_errno(int errnum);

// The table's code for the failures it names; every other one keeps its own number.
int Error_code_of_errno(int errnum);

// The failure of a system error number, as the default error report shows it, naming the file
// or folder concerned where there is one.
Listing_error Error_of_errno(int errnum, std::string path = {});

// Throws Listing_error carrying the mapped code of `errnum`; an error the table does not name
// keeps its own number, with the system's text or as "Erreur E/S n".
[[noreturn]] void Throw_errno(int errnum, std::string path = {});

}  // namespace sorvane
