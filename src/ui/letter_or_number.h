#pragma once

namespace sorvane {

// Whether Unicode counts a code point as a letter or a number (general categories L and N).
bool Is_letter_or_number(char32_t c);

}  // namespace sorvane
