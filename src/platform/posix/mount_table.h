#pragma once

#include <string>
#include <vector>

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

// The kinds of drive the drive chooser tells apart, numbered as the drive-type answers that
// Sorvane's menu rule was first written against.
enum class Drive_type {
  Undetermined = 0,
  No_root = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  Cdrom = 5,
  Ram_disk = 6,
};

// The kind of drive a mounted file system is, from its type, its source and its device.
Drive_type Classify_mount(const Mount_entry& entry);

// One item of the drive menu: the caption is the drive's root (its mount point), the tag the
// item's index in the menu.
struct Drive_item {
  std::string caption;
  int tag = 0;
};

// The menu of usable drives: one item per mounted removable, fixed or remote file system, in
// ascending byte order of the mount points. A mount point listed more than once gives one item,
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
