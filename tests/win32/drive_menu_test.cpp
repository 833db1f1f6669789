// The drive menu's items and the roots of the folder tree on Windows.
#include <gtest/gtest.h>

#include "win32/drive_menu.h"
#include "win32/main_window_fixture.h"
#include "win32/windows_drives.h"

namespace sorvane::testing {
namespace {

std::wstring Item_text(HMENU menu, int position) {
  wchar_t text[64] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(position), text, static_cast<int>(std::size(text)),
                   MF_BYPOSITION);
  return text;
}

TEST_F(Main_window_test, TheDriveMenuHasOneItemPerDriveWithItsLetterAsAccelerator) {
  drives.drives = {{"a:\\", 0}, {"c:\\", 2}, {"z:\\", 25}};
  const Menu_handle menu = Drive_popup_menu(window.Drive_menu().Rebuild());
  ASSERT_EQ(::GetMenuItemCount(menu.get()), 3);
  const std::wstring texts[] = {L"&a:\\", L"&c:\\", L"&z:\\"};
  const int tags[] = {0, 2, 25};
  for (int position = 0; position < 3; ++position) {
    EXPECT_EQ(Item_text(menu.get(), position), texts[position]);
    const auto command = ::GetMenuItemID(menu.get(), position);
    ASSERT_EQ(Tag_of_drive_command(command), tags[position]);
    EXPECT_EQ(window.Drive_menu().Root_of_tag(tags[position]), drives.drives[position].caption);
  }
  // Closing the menu without a choice returns no command.
  EXPECT_EQ(Tag_of_drive_command(0), std::nullopt);
}

TEST_F(Main_window_test, ADriveThatCannotBeEnteredLeavesTheTreeAsItWas) {
  const std::string directory = window.Folder_tree().Model().Directory();
  // No system gives a drive this name.
  EXPECT_THROW(window.Folder_tree().Set_drive("\\\\?\\no-such-volume\\"), Listing_error);
  EXPECT_EQ(window.Folder_tree().Model().Directory(), directory);
}

TEST(Drive_root_of_folder, IsTheLowerCaseDriveOrTheShare) {
  struct Case {
    const char* folder;
    const char* root;
    const char* in_tree;
  };
  const Case cases[] = {
      {"C:\\Musique\\Jazz", "c:\\", "c:\\Musique\\Jazz"},
      {"C:\\", "c:\\", "c:\\"},
      {"d:", "d:\\", "d:\\"},
      {"\\\\serveur\\partage\\Disques", "\\\\serveur\\partage", "\\\\serveur\\partage\\Disques"},
      {"\\\\serveur\\partage", "\\\\serveur\\partage", "\\\\serveur\\partage"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drive_root_of_folder(c.folder), c.root) << c.folder;
    EXPECT_EQ(With_drive_root_of_tree(c.folder), c.in_tree) << c.folder;
  }
}

}  // namespace
}  // namespace sorvane::testing
