#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The application's title as the error boxes show it, the product's name as every other window
// gives it: the executable's file name (after its last "/" or "\") up to its first dot, its
// first letter a capital and the others in lower case ("sorvane" and "SORVANE.EXE" both give
// "Sorvane"). Executables are named in lower case here, so the first letter is made a capital.
std::string Application_title_of(std::string_view executable_path);

// The capital of a letter as Unicode maps it to one character: the letter that lowers to it
// (Lower_case_name), or the capital of the letter it folds into; a capital, or a character
// without one, stays itself.
char32_t Upper_case_letter(char32_t c);

}  // namespace sorvane
