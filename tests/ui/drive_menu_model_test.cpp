// The drive menu's rules, without a screen: each item's text and accelerator, and the items
// chosen, ordered and tagged anew from the drives at every press.
#include "ui/drive_menu_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::testing {
namespace {

TEST(Drive_item_text, MarksTheFirstLetterOfTheLastNameAsAccelerator) {
  // An ampersand marks the letter after it, so one that belongs to the name is doubled: "a&b"
  // becomes "&a&&b". Signs such as "_" and "«" are passed over and digits count as letters. A name
  // with neither, such as "&&", gets no accelerator.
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
  std::vector<Drive> drives;
  // Hands out a copy, so a test can change the list between two rebuilds without touching what the
  // model was given before.
  std::vector<Drive> Drives() override { return drives; }
  Folder_in_tree Place_of_folder(const std::string& folder) override { return {"/", folder}; }
};

struct Item {
  std::string root;
  int tag;
  friend bool operator==(const Item&, const Item&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as root and
// tag, such as "/media/usb #3".
void PrintTo(const Item& item, std::ostream* out) {
  *out << item.root << " #" << item.tag;
}

std::vector<Item> Items_of(Drive_menu_model& menu) {
  std::vector<Item> items;
  // The text is dropped here because the table compares only which drives are offered, their order
  // and their tags.
  for (const Drive_menu_entry& entry : menu.Rebuild()) items.push_back({entry.root, entry.tag});
  return items;
}

TEST(Drive_menu_model, OffersTheRemovableFixedAndRemoteDrivesInTheOrderOfTheirRoots) {
  using enum Drive_type;
  Listed_drives source;
  // With drive letters the tag is the distance from "a": "e" keeps 4 although "d", a CD drive, is
  // left out. With mount points it is the index in the sorted list, where "Backup" precedes "usb"
  // because capitals have lower byte values.
  const struct {
    const char* system;
    char separator;
    std::vector<Drive> drives;
    std::vector<Item> items;
  } cases[] = {
      {"drive letters, tagged with their letter",
       '\\',
       {{"z:\\", Remote},
        {"c:\\", Fixed},
        {"a:\\", Removable},
        {"d:\\", Cdrom},
        {"r:\\", Ram_disk},
        {"q:\\", No_root},
        {"u:\\", Undetermined},
        {"e:\\", Fixed}},
       {{"a:\\", 0}, {"c:\\", 2}, {"e:\\", 4}, {"z:\\", 25}}},
      {"mount points, tagged with their place, in byte order",
       '/',
       {{"/", Fixed},
        {"/media/usb", Removable},
        {"/media/Backup", Fixed},
        {"/media/ram", Ram_disk},
        {"/home/lea/serveur", Remote}},
       {{"/", 0}, {"/home/lea/serveur", 1}, {"/media/Backup", 2}, {"/media/usb", 3}}},
      {"nothing usable", '\\', {{"d:\\", Cdrom}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    source.drives = c.drives;
    Drive_menu_model menu{source, c.separator};
    EXPECT_EQ(Items_of(menu), c.items);
  }
}

TEST(Drive_menu_model, BuildsTheItemsFromTheDrivesAsTheyAreAtEachPress) {
  Listed_drives source;
  source.drives = {{"c:\\", Drive_type::Fixed}, {"e:\\", Drive_type::Fixed}};
  Drive_menu_model menu{source, '\\'};

  const auto& items = menu.Rebuild();
  // Ends the test on a wrong count, before the items are indexed.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "&c:\\");
  EXPECT_EQ(items[0].root, "c:\\");
  EXPECT_EQ(menu.Root_of_tag(4), "e:\\");
  // A tag that names no item (the menu's design-time item) names no drive.
  EXPECT_EQ(menu.Root_of_tag(0), std::nullopt);

  // The same model must see this change at its next Rebuild. Tag 3 then names "d", and tag 2,
  // which was "c", names nothing.
  source.drives = {{"d:\\", Drive_type::Removable}};
  ASSERT_EQ(menu.Rebuild().size(), 1u);
  EXPECT_EQ(menu.Root_of_tag(3), "d:\\");
  EXPECT_EQ(menu.Root_of_tag(2), std::nullopt);
}

}  // namespace
}  // namespace sorvane::testing
