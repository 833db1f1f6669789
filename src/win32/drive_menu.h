#pragma once

#include <optional>
#include <vector>

#include "ui/drive_menu_model.h"
#include "win32/window_handles.h"

namespace sorvane {

// The drive menu as a pop-up menu of the system: one item per entry, its text with the "&" of
// its accelerator, its command the entry's tag past First_drive_command.
inline constexpr unsigned First_drive_command = 1000;
Menu_handle Drive_popup_menu(const std::vector<Drive_menu_entry>& entries);

// The tag of the item whose command the menu returned; nothing when none was chosen.
std::optional<int> Tag_of_drive_command(unsigned command);

}  // namespace sorvane
