/*
 * Compiles a wildcard mask into folded tokens and matches names against them. The constructor also
 * settles what a final ".*" or "." means and spots masks that take every name or none, which
 * Matches then answers without reading the name. Other masks go to Matches_tokens, with the whole
 * token list, its first short_length_ tokens, or one after the other.
 */
#include "names/wildcard_mask.h"

#include <algorithm>
#include <cstring>

#include "names/case_folding.h"
#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

// Above every character that Decode_utf8 can give, invalid bytes included.
constexpr char32_t Any_run_token = 0xFFFFFFFF;
constexpr char32_t Any_one_token = 0xFFFFFFFE;

// Searching bytes is enough, since the bytes of a multi-byte UTF-8 sequence are all 0x80 or above.
bool Has_dot(std::string_view name) {
  return std::memchr(name.data(), '.', name.size()) != nullptr;
}

// An empty range gives false; otherwise the mask ".*", with nothing before its dot, would count as
// matching every name.
bool All_any_run(const char32_t* first, const char32_t* last) {
  return first != last && std::all_of(first, last, [](char32_t t) { return t == Any_run_token; });
}

// The folded character at `pos` of a name and the position after it; ASCII needs no decoding.
inline Decoded_character Folded_character_at(std::string_view name, std::size_t pos) {
  const unsigned char byte = static_cast<unsigned char>(name[pos]);
  if (byte < 0x80) {
    return {(byte >= 'A' && byte <= 'Z') ? char32_t(byte + ('a' - 'A')) : char32_t(byte), 1};
  }
  const Decoded_character decoded = Decode_utf8(name, pos);
  return {Fold_code_point(decoded.value), decoded.length};
}

}  // namespace

Wildcard_mask::Wildcard_mask(std::string_view mask) {
  if (mask.empty()) {
    kind_ = Kind::No_name;
    return;
  }
  tokens_.reserve(mask.size());
  for (std::size_t pos = 0; pos < mask.size();) {
    const Decoded_character decoded = Decode_utf8(mask, pos);
    pos += decoded.length;
    if (decoded.value == '*') {
      tokens_.push_back(Any_run_token);
    } else if (decoded.value == '?') {
      tokens_.push_back(Any_one_token);
    } else {
      tokens_.push_back(Fold_code_point(decoded.value));
    }
  }
  const std::size_t size = tokens_.size();
  // "readme.*" has 8 tokens, so short_length_ becomes 6. The count is in tokens, not bytes.
  if (size >= 2 && tokens_[size - 2] == '.' && tokens_[size - 1] == Any_run_token) {
    dot_rule_ = Dot_rule::Or_without_dot;
    short_length_ = size - 2;
  } else if (tokens_.back() == '.') {
    dot_rule_ = Dot_rule::Only_without_dot;
    // All trailing dots go: "readme.." also leaves 6.
    short_length_ = size;
    while (short_length_ > 0 && tokens_[short_length_ - 1] == '.') --short_length_;
  }
  const char32_t* first = tokens_.data();
  // For "*.*", names with a dot match the whole mask and the others match the "*" before it. "*."
  // stays a pattern, as it refuses names with a dot.
  if ((dot_rule_ == Dot_rule::None && All_any_run(first, first + size)) ||
      (dot_rule_ == Dot_rule::Or_without_dot && All_any_run(first, first + short_length_))) {
    kind_ = Kind::Every_name;
  }
}

bool Wildcard_mask::Matches(std::string_view name) const {
  switch (kind_) {
    case Kind::No_name:
      return false;
    case Kind::Every_name:
      return true;
    case Kind::Pattern:
      break;
  }
  switch (dot_rule_) {
    case Dot_rule::None:
      return Matches_tokens(tokens_.size(), name);
    case Dot_rule::Or_without_dot:
      // Without the dot test, "*b.*" would take "a.b" through its short form "*b".
      return Matches_tokens(tokens_.size(), name) ||
             (!Has_dot(name) && Matches_tokens(short_length_, name));
    case Dot_rule::Only_without_dot:
      return !Has_dot(name) && Matches_tokens(short_length_, name);
  }
  return false;
}

// The usual greedy match: on a mismatch, the last "*" takes one more character and the rest of
// the mask is tried again from there, which is linear for the one-star masks people type.
bool Wildcard_mask::Matches_tokens(std::size_t length, std::string_view name) const {
  const char32_t* const tokens = tokens_.data();
  std::size_t t = 0;
  std::size_t pos = 0;
  std::size_t star = length;  // none yet
  std::size_t star_pos = 0;
  while (pos < name.size()) {
    if (t < length && tokens[t] == Any_run_token) {
      if (t + 1 == length) return true;
      // The star first takes nothing; its place and the name's are kept for a retry.
      star = t++;
      star_pos = pos;
      continue;
    }
    const Decoded_character c = Folded_character_at(name, pos);
    if (t < length && (tokens[t] == Any_one_token || tokens[t] == c.value)) {
      ++t;
      pos += c.length;
      continue;
    }
    // Also reached when the tokens run out before the name does. With "*ab" against "aab", the
    // second "a" fails against "b", so the star takes the first "a" and "ab" matches from position
    // 1. Stepping by a whole character keeps pos off the middle of a sequence.
    if (star == length) return false;
    t = star + 1;
    star_pos += Folded_character_at(name, star_pos).length;
    pos = star_pos;
  }
  while (t < length && tokens[t] == Any_run_token) ++t;
  // Stars left over match nothing; another token left means the name was too short, as "ab" is for
  // "ab?".
  return t == length;
}

}  // namespace sorvane
