#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sorvane {

// A wildcard mask, compiled once and matched against many names the way the original platform
// matches them, so that the default "*.*" still means every name:
// - letters match case-insensitively (Unicode simple case folding of UTF-8 names);
// - "*" matches any run of characters, dots included, and "?" exactly one character;
// - a mask ending in ".*" also matches the names without a dot ("readme.*" matches "readme");
// - a mask ending in "." matches only the names without a dot;
// - an empty mask matches nothing.
// A byte of a name that is not part of well-formed UTF-8 is one character, equal only to itself.
class Wildcard_mask {
 public:
  explicit Wildcard_mask(std::string_view mask);

  bool Matches(std::string_view name) const;
  bool Matches_every_name() const { return kind_ == Kind::Every_name; }
  bool Matches_no_name() const { return kind_ == Kind::No_name; }

 private:
  enum class Kind { No_name, Every_name, Pattern };
  enum class Dot_rule {
    None,
    Or_without_dot,    // the mask ended in ".*": its body without ".*" may match a dotless name
    Only_without_dot,  // the mask ended in ".": its body matches dotless names only
  };

  // Matches the first `length` tokens of the body against the whole name.
  bool Matches_tokens(std::size_t length, std::string_view name) const;

  Kind kind_ = Kind::Pattern;
  Dot_rule dot_rule_ = Dot_rule::None;
  std::vector<char32_t> tokens_;  // folded characters and the two wildcards
  std::size_t short_length_ = 0;  // the tokens before the ".*" or the trailing dots
};

}  // namespace sorvane
