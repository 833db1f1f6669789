// Prints the drive menu that the running system's mount table gives, one mount point a line.
// The mount table tests start it where /proc/self/mountinfo shows a table of their own.
#include <iostream>

#include "platform/libraries/gio_desktop.h"

int main() {
  sorvane::Gio_mount_table mounts;
  for (const sorvane::Drive_item& item : sorvane::Drive_menu_items(mounts.Read())) {
    std::cout << item.caption << '\n';
  }
  return 0;
}
