// The drive menu as the system's pop-up menu shows it.
#include <gtest/gtest.h>

#include "win32/drive_menu.h"
#include "win32/main_window_fixture.h"

namespace sorvane::testing {
namespace {

// The buffer starts zeroed and holds 63 characters and a terminator, so a position without an item
// gives an empty text.
std::wstring Item_text(HMENU menu, int position) {
  wchar_t text[64] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(position), text, static_cast<int>(std::size(text)),
                   MF_BYPOSITION);
  return text;
}

TEST_F(Main_window_test, TheDriveMenuHasOneItemPerDriveWithItsLetterAsAccelerator) {
  // Out of order and with a CD-ROM drive among them: the menu is to sort by letter and leave d:
  // out, so four drives give three items.
  drives.drives = {{"z:\\", Drive_type::Remote},
                   {"a:\\", Drive_type::Removable},
                   {"d:\\", Drive_type::Cdrom},
                   {"c:\\", Drive_type::Fixed}};
  const Menu_handle menu = Drive_popup_menu(window.Drive_menu().Rebuild());
  ASSERT_EQ(::GetMenuItemCount(menu.get()), 3);
  const std::wstring texts[] = {L"&a:\\", L"&c:\\", L"&z:\\"};
  // A tag is the letter's distance from a, not the item's position: z: stands third but has tag
  // 25.
  const int tags[] = {0, 2, 25};
  const char* roots[] = {"a:\\", "c:\\", "z:\\"};
  for (int position = 0; position < 3; ++position) {
    EXPECT_EQ(Item_text(menu.get(), position), texts[position]);
    const auto command = ::GetMenuItemID(menu.get(), position);
    ASSERT_EQ(Tag_of_drive_command(command), tags[position]);
    EXPECT_EQ(window.Drive_menu().Root_of_tag(tags[position]), roots[position]);
  }
  // Closing the menu without a choice returns no command.
  EXPECT_EQ(Tag_of_drive_command(0), std::nullopt);
}

TEST_F(Main_window_test, ADriveThatCannotBeEnteredLeavesTheTreeAsItWas) {
  // A copy taken first, so that a directory changed before the throw would show in the comparison
  // below.
  const std::string directory = window.Folder_tree().Model().Directory();
  // No system gives a drive this name.
  EXPECT_THROW(window.Folder_tree().Set_drive("\\\\?\\no-such-volume\\"), Listing_error);
  EXPECT_EQ(window.Folder_tree().Model().Directory(), directory);
}

}  // namespace
}  // namespace sorvane::testing
