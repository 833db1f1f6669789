// The drive menu's rules, without a screen: each item's text and accelerator, and the items
// built again from the drives at every press.
#include "ui/drive_menu_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::testing {
namespace {

TEST(Drive_item_text, MarksTheFirstLetterOfTheLastNameAsAccelerator) {
  const struct {
    const char* root;
    char separator;
    const char* text;
  } cases[] = {
      {"/", '/', "/"},
      {"/home", '/', "/&home"},
      {"/media/alice/USB stick", '/', "/media/alice/&USB stick"},
      {"/mnt/_backup", '/', "/mnt/_&backup"},
      {"/mnt/2024", '/', "/mnt/&2024"},
      {"/mnt/été", '/', "/mnt/&été"},
      {"/mnt/«été»", '/', "/mnt/«&été»"},
      {"/mnt/a&b", '/', "/mnt/&a&&b"},
      {"/mnt/&&", '/', "/mnt/&&&&"},
      {"/mnt/\xE9t\xE9", '/', "/mnt/\xE9&t\xE9"},  // bytes outside UTF-8 are no letters
      {"c:\\", '\\', "&c:\\"},
      {"z:\\", '\\', "&z:\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drive_item_text(c.root, c.separator), c.text) << c.root;
  }
}

class Listed_drives : public Drive_source {
 public:
  std::vector<Drive_item> drives;
  std::vector<Drive_item> Drives() override { return drives; }
};

TEST(Drive_menu_model, BuildsTheItemsFromTheDrivesAsTheyAreAtEachPress) {
  Listed_drives source;
  source.drives = {{"c:\\", 2}, {"e:\\", 4}};
  Drive_menu_model menu{source, '\\'};

  const auto& items = menu.Rebuild();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "&c:\\");
  EXPECT_EQ(items[0].root, "c:\\");
  EXPECT_EQ(items[1].tag, 4);
  EXPECT_EQ(menu.Root_of_tag(4), "e:\\");
  // A tag that names no item (the menu's design-time item) names no drive.
  EXPECT_EQ(menu.Root_of_tag(0), std::nullopt);

  source.drives = {{"d:\\", 3}};
  ASSERT_EQ(menu.Rebuild().size(), 1u);
  EXPECT_EQ(menu.Root_of_tag(3), "d:\\");
  EXPECT_EQ(menu.Root_of_tag(2), std::nullopt);
}

}  // namespace
}  // namespace sorvane::testing
