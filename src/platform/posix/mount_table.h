#pragma once

#include <string>
#include <vector>

#include "platform/drive_menu.h"

namespace sorvane {

// One line of the system's mount table. `removable_device` says whether the block device that
// holds the file system is a removable one (a card reader, a USB disk); it is false for every
// file system that lives on no block device.
struct Mount_entry {
  std::string source;
  std::string mount_point;
  std::string fs_type;
  bool removable_device = false;
};

// The kind of drive a mounted file system is, from its type, its source and its device.
Drive_type Classify_mount(const Mount_entry& entry);

// The menu of usable drives: one item per mounted removable, fixed or remote file system, in
// ascending byte order of the mount points; an item's caption is the drive's root (its mount
// point), its tag the item's index in the menu. A mount point listed more than once gives one item,
// decided by its last mount, the one that hides the others.
std::vector<Drive_item> Drive_menu_items(const std::vector<Mount_entry>& mounts);

// Where the mount table comes from, so that the drive chooser can be handed a made-up one.
class Mount_table_source {
 public:
  virtual ~Mount_table_source() = default;
  virtual std::vector<Mount_entry> Read() = 0;
};

// The running system's mount table, as this process sees it.
class System_mount_table : public Mount_table_source {
 public:
  std::vector<Mount_entry> Read() override;
};

}  // namespace sorvane
