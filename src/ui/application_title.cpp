#include "ui/application_title.h"

#include <map>

#include "names/case_folding.h"
#include "names/utf8_decoding.h"
#include "ui/lower_case_name.h"

namespace sorvane {

namespace {

// Each lower-case letter and its capital, made once: the letters that case folding changes are
// most capitals; Cherokee's capitals lower to small letters that fold the other way.
const std::map<char32_t, char32_t>& Capitals() {
  static const std::map<char32_t, char32_t> capitals = [] {
    std::map<char32_t, char32_t> found;
    const auto add = [&](char32_t capital) {
      std::string text;
      Append_utf8(capital, text);
      const std::string lowered = Lower_case_name(text);
      const Decoded_character lower = Decode_utf8(lowered, 0);
      // The first capital met wins: "K" rather than the Kelvin sign for "k".
      if (lower.length == lowered.size() && lower.value != capital)
        found.emplace(lower.value, capital);
    };
    for (char32_t c = 0; c < Invalid_byte_base; ++c) {
      const bool cherokee_capital = c >= 0x13A0 && c <= 0x13F5;
      if (Fold_code_point(c) != c || cherokee_capital) add(c);
    }
    return found;
  }();
  return capitals;
}

}  // namespace

char32_t Upper_case_letter(char32_t c) {
  const auto& capitals = Capitals();
  if (const auto found = capitals.find(c); found != capitals.end()) return found->second;
  constexpr char32_t Dotless_i = 0x0131;
  if (c == Dotless_i) return 'I';
  // The title-case digraphs ("ǅ") follow their capitals ("Ǆ").
  if (c == 0x01C5 || c == 0x01C8 || c == 0x01CB || c == 0x01F2) return c - 1;
  // A lower-case letter that folds into another ("ς" into "σ") has that one's capital.
  std::string text;
  Append_utf8(c, text);
  const char32_t folded = Fold_code_point(c);
  if (folded != c && Lower_case_name(text) == text) {
    if (const auto found = capitals.find(folded); found != capitals.end()) return found->second;
  }
  return c;
}

std::string Application_title_of(std::string_view executable_path) {
  std::string_view name = executable_path;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  name = name.substr(0, name.find('.'));
  if (name.empty()) return {};
  const Decoded_character first = Decode_utf8(name, 0);
  std::string title;
  Append_utf8(Upper_case_letter(first.value), title);
  return title + Lower_case_name(name.substr(first.length));
}

}  // namespace sorvane
