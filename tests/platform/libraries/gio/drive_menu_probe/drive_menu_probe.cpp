// Prints the drive menu that the running system's mount table gives, one mount point a line.
// The mount table tests start it where /proc/self/mountinfo shows a table of their own.
#include <iostream>

#include "platform/libraries/gio_desktop.h"
#include "ui/drive_menu_model.h"

namespace {

class Gio_drives final : public sorvane::Drive_source {
 public:
  std::vector<sorvane::Drive> Drives() override { return Offered_drives(mounts_.Read()); }
  sorvane::Folder_in_tree Place_of_folder(const std::string& folder) override {
    return {"/", folder};
  }

 private:
  sorvane::Gio_mount_table mounts_;
};

}  // namespace

int main() {
  Gio_drives drives;
  sorvane::Drive_menu_model menu(drives, '/');
  for (const sorvane::Drive_menu_entry& item : menu.Rebuild()) std::cout << item.root << '\n';
  return 0;
}
