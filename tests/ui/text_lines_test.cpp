// The listing window's lines held as one text: a text read back line by line, and lines added.
#include "ui/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::testing {
namespace {

// Reads each line in both ways, appended to an empty string and returned by Line, and expects them
// to agree.
std::vector<std::string> Lines_of(const Text_lines& lines) {
  std::vector<std::string> read;
  for (std::size_t index = 0; index < lines.Count(); ++index) {
    std::string line;
    lines.Append_line(index, line);
    EXPECT_EQ(line, lines.Line(index));
    read.push_back(line);
  }
  return read;
}

// A newline separates lines rather than ending them, so "un\n" has two lines, the second empty.
TEST(Text_lines, ATextGivesItsLinesAnEmptyTextOneEmptyLine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  for (const auto& c : std::vector<Case>{{"", {""}},
                                         {"Memo1", {"Memo1"}},
                                         {"un\ndeux", {"un", "deux"}},
                                         {"un\n", {"un", ""}},
                                         {"\n\nété", {"", "", "été"}}}) {
    EXPECT_EQ(Lines_of(Text_lines(c.text)), c.lines) << c.text;
  }
}

TEST(Text_lines, LinesAddedGoAfterTheTextAndNoneMakesNoLine) {
  // Built without a text, it has no line at all, unlike one built from "", which has one. An empty
  // string appended still counts as a line, so three calls give three lines.
  Text_lines added;
  EXPECT_EQ(added.Count(), 0u);
  added.Append("un");
  added.Append("");
  added.Append("trois");
  EXPECT_EQ(Lines_of(added), (std::vector<std::string>{"un", "", "trois"}));

  Text_lines after_text("Memo1");
  after_text.Append("un");
  EXPECT_EQ(Lines_of(after_text), (std::vector<std::string>{"Memo1", "un"}));
}

}  // namespace
}  // namespace sorvane::testing
