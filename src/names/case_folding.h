#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// Unicode simple case folding: every code point folds to exactly one code point ("É" to "é",
// "ẞ" to "ß"; "ß" stays itself). Characters that stand for invalid bytes fold to themselves.
char32_t Fold_code_point(char32_t c);

// Folds every character of a name; bytes outside well-formed UTF-8 are kept as they are, so the
// folded names of two names compare in the order of their folded code points, byte by byte.
std::string Fold_case(std::string_view utf8);
void Append_folded(std::string_view utf8, std::string& out);

}  // namespace sorvane
