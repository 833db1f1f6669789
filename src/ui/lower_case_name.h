#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// A name in lower case, as the folder tree orders its levels: Unicode's lower-case mapping,
// which differs from the case folding of the listings' name order on a few letters. Letters
// that are lower case already stay as they are ("ς", "µ", "ſ", Old Cyrillic's variants and
// Cherokee's small letters, which case folding turns into others), capital Cherokee letters become
// small ones, and "İ" becomes "i" followed by a combining dot above. Bytes outside well-formed
// UTF-8 are kept.
std::string Lower_case_name(std::string_view utf8);

}  // namespace sorvane
