#include "platform/windows/drives.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorvane {
namespace {

// Wine has C: for its own Windows folder and Z: for Linux's root, both fixed disks.
TEST(Windows_drives, TheSystemsDrivesIncludeTheFixedDriveCFromAToZ) {
  const auto drives = System_drives();
  const auto c = std::find_if(drives.begin(), drives.end(),
                              [](const Drive& drive) { return drive.root == "c:\\"; });
  ASSERT_NE(c, drives.end());
  EXPECT_EQ(c->type, Drive_type::Fixed);
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end(),
                             [](const Drive& a, const Drive& b) { return a.root < b.root; }));
}

}  // namespace
}  // namespace sorvane
