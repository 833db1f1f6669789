#include "names/case_folding.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

struct Fold_pair {
  char32_t from;
  char32_t to;
};

constexpr Fold_pair Simple_folding[] = {
#include "names/case_folding_table.inc"
};

// Names are written mostly in scripts of one or two UTF-8 bytes (Latin, Greek, Cyrillic, ...):
// those fold by a direct look-up, the rest by a search of the pairs.
constexpr char32_t Two_byte_limit = 0x800;

constexpr std::array<char32_t, Two_byte_limit> Two_byte_folding = [] {
  std::array<char32_t, Two_byte_limit> folded{};
  for (char32_t c = 0; c < Two_byte_limit; ++c) folded[c] = c;
  for (const Fold_pair& pair : Simple_folding) {
    if (pair.from < Two_byte_limit) folded[pair.from] = pair.to;
  }
  return folded;
}();

}  // namespace

char32_t Fold_code_point(char32_t c) {
  if (c < Two_byte_limit) return Two_byte_folding[c];
  const auto found =
      std::lower_bound(std::begin(Simple_folding), std::end(Simple_folding), c,
                       [](const Fold_pair& pair, char32_t x) { return pair.from < x; });
  return (found != std::end(Simple_folding) && found->from == c) ? found->to : c;
}

void Append_folded(std::string_view utf8, std::string& out) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Most names are mostly ASCII: copy a run of it at once and lower its capitals in place.
    std::size_t ascii_end = pos;
    while (ascii_end < utf8.size() && static_cast<unsigned char>(utf8[ascii_end]) < 0x80) {
      ++ascii_end;
    }
    if (ascii_end != pos) {
      const std::size_t start = out.size();
      out.append(utf8.substr(pos, ascii_end - pos));
      for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + ('a' - 'A'));
      }
      pos = ascii_end;
      continue;
    }
    const Decoded_character decoded = Decode_utf8(utf8, pos);
    Append_utf8(Fold_code_point(decoded.value), out);
    pos += decoded.length;
  }
}

std::string Fold_case(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  Append_folded(utf8, folded);
  return folded;
}

}  // namespace sorvane
