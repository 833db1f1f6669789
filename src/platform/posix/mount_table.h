#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace sorvane {

// One mounted file system. `removable_device` says whether the block device that holds it is a
// removable one (a card reader, a USB disk); it is false for every file system that lives on no
// block device. The last two fields are the desktop's judgement of the mount, as the file
// manager makes it (GIO on Linux): whether it is a part of the system itself (a pseudo file
// system, a system folder, a bind mount of a folder) and whether a file manager would show it.
struct Mount_entry {
  std::string source;
  std::string mount_point;
  std::string fs_type;
  bool removable_device = false;
  bool system_internal = false;
  bool file_manager_shows = false;
};

// The kind of drive a mounted file system is, from its type, its source and its device.
Drive_type Classify_mount(const Mount_entry& entry);

// Whether the drive menu offers a mount, whatever its type: "/" always; every mount the file
// manager shows (removable media, mounts under /media, /run/media and the home folder); and,
// among the mounts that are not the system's own, those under /mnt and the network shares,
// which a file manager lists in a panel of their own.
bool Offered_as_drive(const Mount_entry& entry);

// The drives the mount table offers, in the table's order: each mount point the menu may show
// (Offered_as_drive) with its kind. A mount point mounted more than once gives one drive,
// decided by its last mount, the one that hides the others.
std::vector<Drive> Offered_drives(const std::vector<Mount_entry>& mounts);

// The root of the drive that holds `folder` (an absolute path): the longest mount point that
// is the folder itself or one of its parents. "/" when the table names none, as in a chroot
// whose root is no mount point, where the table holds only the mounts below it.
std::string Drive_root_of(const std::vector<Mount_entry>& mounts, std::string_view folder);

// Whether the block device that a mount's source names sits on a removable disk: the disk says
// so in sysfs, or it hangs off a USB bus. False for a source that names no block device.
bool On_removable_device(const std::string& source);

// Where the mount table comes from, so that the drive chooser can be handed a made-up one.
class Mount_table_source {
 public:
  virtual ~Mount_table_source() = default;
  virtual std::vector<Mount_entry> Read() = 0;
};

}  // namespace sorvane
