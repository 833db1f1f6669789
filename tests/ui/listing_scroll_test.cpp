// The listing view's keys and its place in the lines, without a screen.
#include "ui/listing_scroll.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane::testing {
namespace {

using enum Listing_key;
using Action = Listing_key_action;

// The letter stays 0 for these keys. The flags come in the order shift, control, alt, so Key(Home,
// true, true) is Ctrl+Shift+Home and Key(Insert, false, true) is Ctrl+Insert.
Listing_key_press Key(Listing_key key, bool shift = false, bool control = false, bool alt = false) {
  return {key, 0, shift, control, alt};
}

// Shift is fixed to false, so the rows built with it differ only in the letter, Ctrl and Alt.
Listing_key_press Letter_key(char letter, bool control, bool alt = false) {
  return {Letter, letter, false, control, alt};
}

// Shift decides where a movement key goes: Down scrolls by a line while Shift+Down goes to the
// editor, and Ctrl+Home scrolls to the start of the text while Ctrl+Shift+Home goes to the editor.
// Action::None marks the presses that neither scroll nor reach the editor.
TEST(Listing_view_keys, OneListOfKeysHandsTheLinesToTheEditor) {
  const struct {
    const char* what;
    Listing_key_press press;
    Listing_key_action action;
  } cases[] = {
      {"a letter typed", Key(Text), Action::Hand_to_editor},
      {"a capital typed", Key(Text, true), Action::Hand_to_editor},
      {"Backspace", Key(Backspace), Action::Hand_to_editor},
      {"Delete", Key(Delete), Action::Hand_to_editor},
      {"Shift+Delete, which cuts", Key(Delete, true), Action::Hand_to_editor},
      {"Return", Key(Return), Action::Hand_to_editor},
      {"Shift+Insert, which pastes", Key(Insert, true), Action::Hand_to_editor},
      {"Ctrl+A", Letter_key('A', true), Action::Hand_to_editor},
      {"Ctrl+V", Letter_key('V', true), Action::Hand_to_editor},
      {"Ctrl+X", Letter_key('X', true), Action::Hand_to_editor},
      {"Ctrl+Z", Letter_key('Z', true), Action::Hand_to_editor},
      {"Shift+Down, which selects", Key(Down, true), Action::Hand_to_editor},
      {"Shift+End", Key(End, true), Action::Hand_to_editor},
      {"Ctrl+Shift+Home", Key(Home, true, true), Action::Hand_to_editor},
      // Nothing to copy in a view that selects nothing; Tab moves the focus; Alt is the window's.
      {"Ctrl+C", Letter_key('C', true), Action::None},
      {"Ctrl+Insert", Key(Insert, false, true), Action::None},
      {"Insert", Key(Insert), Action::None},
      {"Tab", Key(Tab), Action::None},
      {"Alt+F", Letter_key('F', false, true), Action::None},
      {"Alt+Down", Key(Down, false, false, true), Action::None},
      {"Ctrl with a character typed", Key(Text, false, true), Action::None},
      {"another key", Key(Other), Action::None},
      {"Up", Key(Up), Action::Line_up},
      {"Ctrl+Down", Key(Down, false, true), Action::Line_down},
      {"Page Up", Key(Page_up), Action::Page_up},
      {"Page Down", Key(Page_down), Action::Page_down},
      {"Left", Key(Left), Action::Column_left},
      {"Right", Key(Right), Action::Column_right},
      {"Home", Key(Home), Action::Line_start},
      {"End", Key(End), Action::Line_end},
      {"Ctrl+Home", Key(Home, false, true), Action::Text_start},
      {"Ctrl+End", Key(End, false, true), Action::Text_end},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Action_of(c.press), c.action) << c.what;
  }
}

// Toolkits that give typed characters apart from keys (Windows' WM_CHAR) read them as keys.
TEST(Listing_view_keys, TypedCharactersAreTheirKeys) {
  const struct {
    char32_t character;
    Listing_key key;
    char letter;
    bool control;
    Listing_key_action action;
  } cases[] = {
      {U'é', Text, 0, false, Action::Hand_to_editor},
      {U' ', Text, 0, false, Action::Hand_to_editor},
      {U'\b', Backspace, 0, false, Action::Hand_to_editor},
      {U'\r', Return, 0, false, Action::Hand_to_editor},
      {U'\t', Tab, 0, false, Action::None},
      {0x01, Letter, 'A', true, Action::Hand_to_editor},
      {0x03, Letter, 'C', true, Action::None},
      {0x16, Letter, 'V', true, Action::Hand_to_editor},
      {0x1A, Letter, 'Z', true, Action::Hand_to_editor},
      {0x1B, Other, 0, false, Action::None},
      {0x7F, Other, 0, false, Action::None},
      {0x85, Other, 0, false, Action::None},
  };
  for (const auto& c : cases) {
    const Listing_key_press press = Press_of_character(c.character);
    // C++20 deletes the narrow streams' output of char32_t, so the character is traced as a
    // number.
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(press.key, c.key);
    EXPECT_EQ(press.letter, c.letter);
    EXPECT_EQ(press.control, c.control);
    // Runs the press through Action_of too, so that a typed 0x16 ends in the same action as Ctrl+V
    // above.
    EXPECT_EQ(Action_of(press), c.action);
  }
}

// A thousand lines, twenty a page, the widest 500 pixels with its margins in a view of 200.
class Listing_scroll_test : public ::testing::Test {
 protected:
  Listing_scroll_test() { scroll.Measure({1000, 20, 500, 200, 12}); }
  Listing_scroll scroll;
};

// Moves stop at the edges: Page_down from 975 would reach 995 and is held to 980, Column_left from
// 5 would reach -7 and is held to 0. Text_start and Text_end also return to the left edge, whereas
// Line_start and Line_end keep the first line.
TEST_F(Listing_scroll_test, KeysMoveWithinTheLines) {
  const struct {
    Listing_key_action action;
    std::ptrdiff_t first_before;
    int left_before;
    std::size_t first_after;
    int left_after;
  } cases[] = {
      {Action::Line_down, 0, 0, 1, 0},     {Action::Line_up, 5, 0, 4, 0},
      {Action::Line_up, 0, 0, 0, 0},       {Action::Page_down, 0, 0, 20, 0},
      {Action::Page_down, 975, 0, 980, 0}, {Action::Page_up, 40, 0, 20, 0},
      {Action::Column_right, 7, 0, 7, 12}, {Action::Column_left, 7, 5, 7, 0},
      {Action::Line_end, 7, 0, 7, 300},    {Action::Line_start, 7, 300, 7, 0},
      {Action::Text_end, 10, 50, 980, 0},  {Action::Text_start, 500, 50, 0, 0},
  };
  for (const auto& c : cases) {
    // Sets the whole starting place, so no row depends on where the row before it ended.
    scroll.Scroll_to(c.first_before, c.left_before);
    scroll.Act(c.action);
    EXPECT_EQ(scroll.First_line(), c.first_after) << static_cast<int>(c.action);
    EXPECT_EQ(scroll.Left(), c.left_after) << static_cast<int>(c.action);
  }
  EXPECT_FALSE(scroll.Act(Action::Hand_to_editor));
}

TEST_F(Listing_scroll_test, ThePlaceStaysWithinTheMeasures) {
  EXPECT_EQ(scroll.Last_first_line(), 980u);
  EXPECT_EQ(scroll.Last_left(), 300);
  // Both values are cut down to the limits, and the answer is true because the place changed.
  // Asking for that same place again gives false.
  EXPECT_TRUE(scroll.Scroll_to(5000, 5000));
  EXPECT_EQ(scroll.First_line(), 980u);
  EXPECT_EQ(scroll.Left(), 300);
  EXPECT_FALSE(scroll.Scroll_to(980, 300)) << "no move";
  EXPECT_TRUE(scroll.Scroll_lines(-3));
  EXPECT_EQ(scroll.First_line(), 977u);
  // A taller, wider view: the place moves just enough to stay within the lines.
  scroll.Measure({1000, 50, 500, 450, 12});
  // 977 is past the new limit of 1000 - 50 = 950, and 300 is past 500 - 450 = 50. Measure pulls
  // the place back itself, with no call to Scroll_to.
  EXPECT_EQ(scroll.First_line(), 950u);
  EXPECT_EQ(scroll.Left(), 50);
  // Fewer lines than a page, and a view wider than the widest line: nothing to scroll.
  scroll.Measure({10, 50, 100, 450, 12});
  // 10 - 50 and 100 - 450 are negative, so both limits must stop at 0. In the unsigned std::size_t
  // a bare subtraction would wrap to a huge line number.
  EXPECT_EQ(scroll.First_line(), 0u);
  EXPECT_EQ(scroll.Left(), 0);
  EXPECT_FALSE(scroll.Act(Action::Page_down));
  EXPECT_FALSE(scroll.Act(Action::Line_end));
}

}  // namespace
}  // namespace sorvane::testing
