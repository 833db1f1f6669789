#include "ui/lower_case_name.h"

#include <algorithm>
#include <array>

#include "names/case_folding.h"
#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

// The lower-case letters that case folding maps onto other letters, ascending: lowering keeps
// them. Old Cyrillic's variant letters and Cherokee's small letters are ranges of their own,
// below.
constexpr std::array<char32_t, 13> Lower_case_letters_folded_elsewhere = {
    0x00B5, 0x017F, 0x0345, 0x03C2, 0x03D0, 0x03D1, 0x03D5,
    0x03D6, 0x03F0, 0x03F1, 0x03F5, 0x1E9B, 0x1FBE,
};

constexpr char32_t Capital_i_with_dot_above = 0x0130;
constexpr char32_t Combining_dot_above = 0x0307;

void Append_lower_case(char32_t c, std::string& out) {
  if (c == Capital_i_with_dot_above) {
    out.push_back('i');
    Append_utf8(Combining_dot_above, out);
    return;
  }
  // Cherokee: case folding maps the small letters onto the capitals, lowering the other way.
  if (c >= 0x13A0 && c <= 0x13EF) return Append_utf8(0xAB70 + (c - 0x13A0), out);
  if (c >= 0x13F0 && c <= 0x13F5) return Append_utf8(0x13F8 + (c - 0x13F0), out);
  const bool cherokee_small = (c >= 0xAB70 && c <= 0xABBF) || (c >= 0x13F8 && c <= 0x13FD);
  const bool cyrillic_variant = c >= 0x1C80 && c <= 0x1C88;
  if (cherokee_small || cyrillic_variant ||
      std::binary_search(Lower_case_letters_folded_elsewhere.begin(),
                         Lower_case_letters_folded_elsewhere.end(), c)) {
    return Append_utf8(c, out);
  }
  Append_utf8(Fold_code_point(c), out);
}

}  // namespace

std::string Lower_case_name(std::string_view utf8) {
  std::string lowered;
  lowered.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const Decoded_character decoded = Decode_utf8(utf8, pos);
    Append_lower_case(decoded.value, lowered);
    pos += decoded.length;
  }
  return lowered;
}

}  // namespace sorvane
