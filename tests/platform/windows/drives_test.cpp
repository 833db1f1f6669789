#include "platform/windows/drives.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorvane {
namespace {

TEST(Windows_drives, TheMenuOffersRemovableFixedAndRemoteDrivesFromAToZ) {
  const std::vector<Drive_root> drives = {
      {'z', Drive_type::Remote},       {'c', Drive_type::Fixed},    {'a', Drive_type::Removable},
      {'d', Drive_type::Cdrom},        {'r', Drive_type::Ram_disk}, {'q', Drive_type::No_root},
      {'u', Drive_type::Undetermined}, {'e', Drive_type::Fixed},
  };
  const auto items = Drive_menu_items(drives);
  ASSERT_EQ(items.size(), 4U);
  const std::pair<const char*, int> expected[] = {
      {"a:\\", 0}, {"c:\\", 2}, {"e:\\", 4}, {"z:\\", 25}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].caption, expected[i].first);
    EXPECT_EQ(items[i].tag, expected[i].second);
  }
  EXPECT_TRUE(Drive_menu_items({{'c', Drive_type::Cdrom}}).empty());
}

// Wine has C: for its own Windows folder and Z: for Linux's root, both fixed disks.
TEST(Windows_drives, TheSystemsDrivesIncludeTheFixedDriveC) {
  const auto drives = System_drives();
  const auto c = std::find_if(drives.begin(), drives.end(),
                              [](const Drive_root& drive) { return drive.letter == 'c'; });
  ASSERT_NE(c, drives.end());
  EXPECT_EQ(c->type, Drive_type::Fixed);
  const auto items = Drive_menu_items(drives);
  ASSERT_FALSE(items.empty());
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Drive_item& item) {
    return item.caption == "c:\\" && item.tag == 2;
  }));
}

}  // namespace
}  // namespace sorvane
