// The listing window's lines, without a screen: the blocks read as one list, and the lines a run
// gives gathered and handed to the text area when the window shows.
#include "ui/listing_window_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/counted_lines.h"

namespace sorvane::testing {
namespace {

std::shared_ptr<Text_lines> Block(std::string text) {
  return std::make_shared<Text_lines>(std::move(text));
}

// The blocks' lines read as one list, empty blocks anywhere among them included.
TEST(Listing_line_blocks, ReadTheBlocksAsOneListOfLines) {
  const auto empty = std::make_shared<Text_lines>();
  const Listing_line_blocks lines(
      {empty, Block("un\ndeux"), empty, empty, Block("trois"), Block("quatre\ncinq"), empty});
  ASSERT_EQ(lines.Count(), 5u);
  const char* expected[] = {"un", "deux", "trois", "quatre", "cinq"};
  for (std::size_t index = 0; index < 5; ++index) EXPECT_EQ(lines.Line(index), expected[index]);
  EXPECT_EQ(lines.Line(5), "");
  EXPECT_EQ(lines.Joined("\r\n"), "un\r\ndeux\r\ntrois\r\nquatre\r\ncinq");
  EXPECT_EQ(lines.Longest_lines(1), std::vector<std::size_t>{3}) << "quatre, the longest";
  EXPECT_EQ(Listing_line_blocks().Count(), 0u);
}

// A window without a screen: its text area holds blocks, and each showing is noted with what
// the text area held then.
class Scripted_listing_window : public Listing_window_view {
 public:
  Blocks text_area;
  std::vector<std::string> shown;  // the text area's lines at each showing
  int handed_over = 0;

  Blocks Text_area_lines() const override { return text_area; }
  void Show_in_text_area(Blocks blocks) override {
    text_area = std::move(blocks);
    ++handed_over;
  }
  void Show_modally() override {
    const Listing_line_blocks lines(text_area);
    shown.push_back(lines.Count() < 100 ? lines.Joined("|") : "many");
  }
};

TEST(Listing_window_lines, GathersTheLinesAndHandsThemOverInOnePieceWhenShown) {
  Scripted_listing_window window;
  window.text_area = {Block("Memo1")};
  Listing_window_lines lines(window);
  auto counted = std::make_shared<Counted_lines>();

  lines.Clear();
  EXPECT_TRUE(window.text_area.empty()) << "cleared at once";
  lines.Add_line("Nom du disque : /musique");
  lines.Add_lines(counted);
  lines.Add_line("un");
  lines.Add_line("deux");
  window.handed_over = 0;
  lines.Show_modally();
  EXPECT_EQ(window.handed_over, 1);
  ASSERT_EQ(window.text_area.size(), 3u) << "a header, the made lines, then the text";
  EXPECT_EQ(Listing_line_blocks(window.text_area).Count(), 1'000'003u);
  EXPECT_EQ(Listing_line_blocks(window.text_area).Line(1'000'002), "deux");
  EXPECT_EQ(counted->made, 0) << "the window makes the lines it shows, not the gathering";
}

TEST(Listing_window_lines, LinesAddedWithoutClearingFollowWhatTheTextAreaHolds) {
  Scripted_listing_window window;
  window.text_area = {Block("Memo1")};
  Listing_window_lines lines(window);
  lines.Add_line("un");
  lines.Show_modally();
  // The user edits the text between two showings: the editor's text is what the area holds.
  window.text_area = {Block("z")};
  lines.Add_line("deux");
  lines.Show_modally();
  // A showing without new lines shows the text area as it stands.
  window.handed_over = 0;
  lines.Show_modally();
  EXPECT_EQ(window.handed_over, 0);
  lines.Clear();
  lines.Show_modally();
  EXPECT_EQ(window.shown, (std::vector<std::string>{"Memo1|un", "z|deux", "z|deux", ""}));
}

}  // namespace
}  // namespace sorvane::testing
