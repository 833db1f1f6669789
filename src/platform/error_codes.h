#pragma once

namespace sorvane {

// The code of the default error report's table for a system error number: the failures the
// table names get its codes, every other one keeps its own number ("Erreur E/S n").
int Error_code_of_errno(int errnum);

// Throws Listing_error carrying the mapped code of `errnum`.
[[noreturn]] void Throw_errno(int errnum);

}  // namespace sorvane
