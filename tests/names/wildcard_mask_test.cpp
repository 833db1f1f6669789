/*
 * Checks the matching of file names against masks with * and ?, and the case folding that makes it
 * ignore case. Most tests are rows of a mask, a name and the expected answer, grouped by rule and
 * all run through one test body; the folding functions are then tested directly. Both parts work
 * on characters, not bytes, and treat a byte outside UTF-8 as a character of its own.
 */
#include "names/wildcard_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names/case_folding.h"
#include "names/utf8_decoding.h"

namespace sorvane {
namespace {

struct Mask_case {
  std::string mask;
  std::string name;
  bool matches;
};

// GoogleTest uses this to show a failing row as mask against name. It is found through the type,
// so it must stay in the same namespace.
void PrintTo(const Mask_case& c, std::ostream* out) {
  *out << '"' << c.mask << "\" vs \"" << c.name << '"';
}

class Wildcard_mask_test : public ::testing::TestWithParam<Mask_case> {};

// Shared by all the groups below; a new row in any of them needs no new code.
TEST_P(Wildcard_mask_test, Matches_like_the_original_platform) {
  const Mask_case& c = GetParam();
  EXPECT_EQ(Wildcard_mask(c.mask).Matches(c.name), c.matches);
}

// "*.*" asks for no dot at all: it matches "readme", and the entries "." and ".." as well.
INSTANTIATE_TEST_SUITE_P(
    Every_name, Wildcard_mask_test,
    ::testing::Values(Mask_case{"*.*", "readme", true}, Mask_case{"*.*", "a.b.c", true},
                      Mask_case{"*.*", ".", true}, Mask_case{"*.*", "..", true},
                      Mask_case{"*.*", ".profile", true}, Mask_case{"*", "song.mp3", true},
                      Mask_case{"*", ".", true}, Mask_case{"**", "x", true}));

// Case is ignored but accents are not: "É*" matches "école", while "e*" does not. Folding goes one
// character to one character, so ß never equals "ss".
INSTANTIATE_TEST_SUITE_P(
    Case_insensitive, Wildcard_mask_test,
    ::testing::Values(Mask_case{"*.mp3", "x.MP3", true}, Mask_case{"*.MP3", "x.mp3", true},
                      Mask_case{"*.mp3", "x.mp3.txt", false}, Mask_case{"*.mp3", "x.mp", false},
                      Mask_case{"É*", "école", true}, Mask_case{"é*", "ÉCOLE", true},
                      Mask_case{"e*", "école", false},
                      // Simple folding: capital sharp s folds to ß, and ß stays one letter.
                      Mask_case{"STRAẞE", "straße", true}, Mask_case{"Straße", "STRASSE", false},
                      Mask_case{"strasse", "straße", false},
                      // The Kelvin sign folds to k, the micro sign to Greek mu.
                      Mask_case{"\u212A*", "kilo", true}, Mask_case{"\u00B5s", "\u03BCS", true},
                      Mask_case{"\U00010400", "\U00010428", true}));

// A ? stands for exactly one character, whatever its length in bytes: é takes two and U+1F600
// takes four. A * may stand for nothing, yet "a*a" still needs two letters. In "*ab" against "aab"
// the first "a" is a false start, so the star has to take it and the match begin again one
// character later.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, Wildcard_mask_test,
    ::testing::Values(Mask_case{"?", "a", true}, Mask_case{"?", "ab", false},
                      Mask_case{"?", "é", true}, Mask_case{"?", "\U0001F600", true},
                      Mask_case{"a?c", "abc", true}, Mask_case{"a?c", "ac", false},
                      Mask_case{"??.txt", "éa.txt", true}, Mask_case{"a*z", "a.b.z", true},
                      Mask_case{"*ab", "aab", true}, Mask_case{"a*a", "a", false},
                      Mask_case{"*a*b*", "xaybz", true}, Mask_case{"*a*b", "ab.ab.c", false},
                      Mask_case{"*a?c", "aaxc", true}, Mask_case{"song", "song", true},
                      Mask_case{"song", "songs", false}));

// A final ".*" may match nothing, so "readme.*" takes "readme" but not "readmes". A mask ending in
// a dot asks for a name without one: "*." takes "readme" and refuses "a.b", ".profile" and ".". A
// dot at the start is an ordinary character, which the name must have.
INSTANTIATE_TEST_SUITE_P(
    Dot_rules, Wildcard_mask_test,
    ::testing::Values(Mask_case{"readme.*", "readme", true},
                      Mask_case{"readme.*", "README.TXT", true},
                      Mask_case{"readme.*", "readme.", true},
                      Mask_case{"readme.*", "readmes", false},
                      Mask_case{"readme.*", "xreadme", false}, Mask_case{"a*.*", "abc", true},
                      Mask_case{"a*.*", "bc", false}, Mask_case{"*.", "readme", true},
                      Mask_case{"*.", "a.b", false}, Mask_case{"*.", ".profile", false},
                      Mask_case{"*.", ".", false}, Mask_case{"read*.", "readme", true},
                      Mask_case{"readme.", "readme", true}, Mask_case{"*..", "readme", true},
                      Mask_case{".*", ".profile", true}, Mask_case{".*", "profile", false}));

// An empty mask matches nothing, not even the empty name.
INSTANTIATE_TEST_SUITE_P(Empty_mask, Wildcard_mask_test,
                         ::testing::Values(Mask_case{"", "x", false}, Mask_case{"", ".", false},
                                           Mask_case{"", "", false}));

// Every byte outside well-formed UTF-8 is one character that equals only itself.
INSTANTIATE_TEST_SUITE_P(Invalid_utf8, Wildcard_mask_test,
                         ::testing::Values(Mask_case{"*.txt", "caf\xE9.txt", true},
                                           Mask_case{"caf?.txt", "caf\xE9.txt", true},
                                           Mask_case{"café.txt", "caf\xE9.txt", false},
                                           Mask_case{"caf\xE9*", "CAF\xE9.TXT", true},
                                           Mask_case{"caf\xC9*", "caf\xE9", false},
                                           Mask_case{"?", "\xC3", true},  // truncated sequence
                                           Mask_case{"a??b",
                                                     "a\xE2\x82"
                                                     "b",
                                                     true},                    // two stray bytes
                                           Mask_case{"??", "\xC0\xAF", true},  // overlong "/"
                                           Mask_case{"???", "\xED\xA0\x80", true},  // surrogate
                                           Mask_case{"?", "\xF4\x90\x80\x80",
                                                     false},  // above U+10FFFF
                                           Mask_case{"*\xFF", "x\xFF", true}));

// These two questions are answered from the mask alone, without a name. "*." is close to "*" but
// refuses names with a dot, so it must not count as matching every name.
TEST(Wildcard_mask, Knows_the_masks_that_match_every_name_or_none) {
  EXPECT_TRUE(Wildcard_mask("*.*").Matches_every_name());
  EXPECT_TRUE(Wildcard_mask("*").Matches_every_name());
  EXPECT_FALSE(Wildcard_mask("*.").Matches_every_name());
  EXPECT_FALSE(Wildcard_mask("*.txt").Matches_every_name());
  EXPECT_TRUE(Wildcard_mask("").Matches_no_name());
  EXPECT_FALSE(Wildcard_mask("?").Matches_no_name());
}

struct Fold_case_case {
  char32_t from;
  char32_t to;
};

TEST(Case_folding, Folds_code_points_by_simple_folding) {
  // Besides plain letters, the rows hold characters that stay as they are, such as ß and U+0130,
  // and several that meet in one: capital sigma and final sigma both fold to U+03C3. In the last
  // row the code for a stray byte 0xC9 is kept, although the character U+00C9 folds to U+00E9.
  const std::vector<Fold_case_case> cases = {{U'A', U'a'},
                                             {U'z', U'z'},
                                             {U'1', U'1'},
                                             {U'@', U'@'},
                                             {U'\u00C9', U'\u00E9'},
                                             {U'\u00E9', U'\u00E9'},
                                             {U'\u00B5', U'\u03BC'},
                                             {U'\u00DF', U'\u00DF'},
                                             {U'\u1E9E', U'\u00DF'},
                                             {U'\u212A', U'k'},
                                             {U'\u0130', U'\u0130'},
                                             {U'\u03A3', U'\u03C3'},
                                             {U'\u03C2', U'\u03C3'},
                                             {U'\U00010400', U'\U00010428'},
                                             {Invalid_byte_base + 0xC9, Invalid_byte_base + 0xC9}};
  for (const auto& c : cases) {
    // The cast makes the stream print the code point as a number, here in hexadecimal.
    EXPECT_EQ(Fold_code_point(c.from), c.to) << std::hex << static_cast<unsigned>(c.from);
  }
}

TEST(Case_folding, Folds_names_and_keeps_stray_bytes) {
  EXPECT_EQ(Fold_case("ÉCOLE Straße.MP3"), "école straße.mp3");
  EXPECT_EQ(Fold_case("CAF\xC9.TXT"), "caf\xC9.txt");
  // The Kelvin sign takes three bytes and its folded form one, so a folded name can be shorter
  // than the name it came from.
  EXPECT_EQ(Fold_case("\u212A"), "k");
  // The first two bytes of that same sign, cut short, are stray bytes and come back unchanged.
  EXPECT_EQ(Fold_case("\xE2\x84"), "\xE2\x84");
  EXPECT_EQ(Fold_case(""), "");
}

}  // namespace
}  // namespace sorvane
