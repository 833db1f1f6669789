#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// Names are UTF-16 at the Windows system calls and UTF-8 in the engine and the listing files.
// A Windows name need not be well-formed UTF-16: a lone surrogate is kept as the three bytes
// that UTF-8's rule would give it, so that the name converts back to the very name the system
// gave and the entry can still be opened. Lone surrogates are never valid UTF-8 and so stay
// apart from every real character in masks and in the order of names.
std::string Utf8_of_utf16(std::u16string_view text);

// The other way. A three-byte form of a surrogate becomes that surrogate again; a byte that
// belongs to no UTF-8 sequence (only text from outside the system can hold one) becomes U+FFFD.
std::u16string Utf16_of_utf8(std::string_view text);

}  // namespace sorvane
