/*
 * Runs `Split_command_line` over a table of lines and compares both the words and whether the last
 * word was still open at the line's end.
 */
#include "listing/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

struct Split_case {
  std::string line;
  std::vector<std::string> words;
  bool last_word_open;
};

TEST(Split_command_line, SplitsAsTheOriginalPlatformDoes) {
  // A blank after the last word closes it; a lone quote at the end opens an empty one. Before a
  // quote, backslashes pair up: two give one and leave the quote special, three give one and a
  // literal quote.
  const std::vector<Split_case> cases = {
      {"", {}, false},
      {"  prog\t-a   -b  ", {"prog", "-a", "-b"}, false},
      {"\"/opt/my apps/prog\" \"two words\"", {"/opt/my apps/prog", "two words"}, true},
      {"prog --file=\"a b\"c", {"prog", "--file=a bc"}, true},
      {"prog \"\" x\" \" ", {"prog", "", "x "}, false},
      // Backslashes count only before a double quote.
      {R"(prog a\b c\\d)", {"prog", R"(a\b)", R"(c\\d)"}, true},
      {R"(prog "a \"b\"")", {"prog", R"(a "b")"}, true},
      {R"(prog \\"x y" z)", {"prog", R"(\x y)", "z"}, true},
      {R"(prog \\\"x y)", {"prog", R"(\"x)", "y"}, true},
      {"prog \"open", {"prog", "open"}, true},
      {"prog \"", {"prog", ""}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto split = Split_command_line(c.line);
    EXPECT_EQ(split.words, c.words);
    EXPECT_EQ(split.last_word_open, c.last_word_open);
  }
}

}  // namespace
}  // namespace sorvane
