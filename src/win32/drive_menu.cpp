/*
 * Builds the drive menu by adding each entry's tag to a base command number, and gets the tag back
 * by subtracting it.
 */
#include "win32/drive_menu.h"

#include "platform/windows/wide_text.h"

namespace sorvane {

Menu_handle Drive_popup_menu(const std::vector<Drive_menu_entry>& entries) {
  Menu_handle menu(::CreatePopupMenu());
  for (const Drive_menu_entry& entry : entries) {
    ::AppendMenuW(menu.get(), MF_STRING, First_drive_command + static_cast<unsigned>(entry.tag),
                  Wide(entry.text).c_str());
  }
  return menu;
}

std::optional<int> Tag_of_drive_command(unsigned command) {
  // Numbers below the base belong to no drive; the base itself gives tag 0.
  if (command < First_drive_command) return std::nullopt;
  return static_cast<int>(command - First_drive_command);
}

}  // namespace sorvane
