/*
 * Pins down how a mount table becomes the drives a user can pick. Classify_mount gives a single
 * entry its kind, and Offered_as_drive says whether that entry belongs in the menu. Offered_drives
 * is tested on whole tables, where order and repeated mount points count too. Drive_root_of goes
 * the other way, from a folder to the mount point that holds it. The tables are literals rather
 * than the machine's own mounts, so the expected values stay the same wherever the tests run.
 */
#include "platform/posix/mount_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// One row of the classification table. The inner braces fill source, mount point, file system type
// and the removable flag, in that order.
struct Classify_case {
  Mount_entry entry;
  Drive_type expected;
};

// The type is stronger evidence than the source or the removable flag. "/dev/sr0" with iso9660 is
// a Cdrom although its flag is true, and "/dev/pts" with devpts has No_root although its source
// looks like a device. The flag decides between Removable and Fixed only for ordinary disk types:
// vfat with true is Removable, ext4 with false is Fixed. A type that fits no group, such as
// "somefs", ends as Undetermined rather than as a guess.
TEST(Classify_mount, GivesEachFileSystemItsDriveType) {
  const std::vector<Classify_case> cases = {
      // Block devices: removable when the disk says so, fixed otherwise.
      {{"/dev/sdb1", "/media/usb", "vfat", true}, Drive_type::Removable},
      {{"/dev/sdc1", "/media/disk", "exfat", true}, Drive_type::Removable},
      {{"/dev/sda2", "/", "ext4", false}, Drive_type::Fixed},
      {{"/dev/nvme0n1p3", "/home", "btrfs", false}, Drive_type::Fixed},
      {{"/dev/mapper/vg-data", "/data", "xfs", false}, Drive_type::Fixed},
      {{"/dev/sdd1", "/mnt/windows", "fuseblk", false}, Drive_type::Fixed},
      {{"/dev/loop0", "/snap/core/1", "squashfs", false}, Drive_type::Fixed},
      // Local file systems whose source is no device.
      {{"overlay", "/", "overlay", false}, Drive_type::Fixed},
      {{"fuseblk", "/mnt/ntfs", "fuseblk", false}, Drive_type::Fixed},
      // Network file systems, whatever their source looks like.
      {{"server:/export", "/net/export", "nfs", false}, Drive_type::Remote},
      {{"server:/home", "/home", "nfs4", false}, Drive_type::Remote},
      {{"//nas/share", "/mnt/share", "cifs", false}, Drive_type::Remote},
      {{"//nas/music", "/mnt/music", "smb3", false}, Drive_type::Remote},
      {{"//old/share", "/mnt/old", "smbfs", false}, Drive_type::Remote},
      {{"hostshare", "/mnt/host", "9p", false}, Drive_type::Remote},
      {{"AFS", "/afs", "afs", false}, Drive_type::Remote},
      {{"10.0.0.1:/", "/mnt/ceph", "ceph", false}, Drive_type::Remote},
      {{"gluster:/vol", "/mnt/gluster", "glusterfs", false}, Drive_type::Remote},
      {{"https://dav.example/", "/mnt/dav", "davfs", false}, Drive_type::Remote},
      {{"alice@host:", "/mnt/ssh", "fuse.sshfs", false}, Drive_type::Remote},
      {{"drive:", "/mnt/cloud", "fuse.rclone", false}, Drive_type::Remote},
      // Optical discs, even on a block device that reports itself removable.
      {{"/dev/sr0", "/media/cdrom", "iso9660", true}, Drive_type::Cdrom},
      {{"/dev/sr0", "/media/dvd", "udf", false}, Drive_type::Cdrom},
      // Memory.
      {{"tmpfs", "/tmp", "tmpfs", false}, Drive_type::Ram_disk},
      {{"none", "/mnt/ram", "ramfs", false}, Drive_type::Ram_disk},
      // The kernel's pseudo file systems, even when their source looks like a device.
      {{"proc", "/proc", "proc", false}, Drive_type::No_root},
      {{"udev", "/dev", "devtmpfs", false}, Drive_type::No_root},
      {{"/dev/pts", "/dev/pts", "devpts", false}, Drive_type::No_root},
      {{"cgroup2", "/sys/fs/cgroup", "cgroup2", false}, Drive_type::No_root},
      {{"systemd-1", "/proc/sys/fs/binfmt_misc", "autofs", false}, Drive_type::No_root},
      // Anything else.
      {{"gvfsd-fuse", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", false}, Drive_type::Undetermined},
      {{"none", "/mnt/odd", "somefs", false}, Drive_type::Undetermined},
  };
  for (const Classify_case& c : cases) {
    // Names the failing row, for example "vfat from /dev/sdb1"; the mount point alone would not
    // do, as "/" and "/home" each occur twice.
    SCOPED_TRACE(c.entry.fs_type + " from " + c.entry.source);
    EXPECT_EQ(Classify_mount(c.entry), c.expected);
  }
}

TEST(Classify_mount, HasNoRootForEveryKernelPseudoFileSystem) {
  for (const char* type :
       {"proc",    "sysfs",       "devtmpfs", "devpts",   "cgroup", "cgroup2",    "securityfs",
        "debugfs", "tracefs",     "pstore",   "bpf",      "mqueue", "hugetlbfs",  "configfs",
        "fusectl", "binfmt_misc", "autofs",   "efivarfs", "nsfs",   "rpc_pipefs", "selinuxfs"}) {
    SCOPED_TRACE(type);
    // The type name doubles as the source and the mount point is a neutral one, so nothing but the
    // type points to No_root.
    EXPECT_EQ(Classify_mount({type, "/somewhere", type, false}), Drive_type::No_root);
  }
}

// A mount as the file manager shows it, whatever its type.
Mount_entry Shown(Mount_entry entry) {
  // The entry is taken by value, so a braced literal can be wrapped right inside a table.
  entry.file_manager_shows = true;
  return entry;
}

// Marks an entry as one of the system's own mounts, which Offered_as_drive refuses except at "/".
Mount_entry System_internal(Mount_entry entry) {
  entry.system_internal = true;
  return entry;
}

// An entry qualifies by any of four routes: being the root, being shown by the file manager, lying
// under /mnt, or having a network type. The system_internal flag overrides the last two:
// "/mnt/nas" with nfs4 would qualify by both its place and its type, yet is refused. The root is
// the exception, accepted here with that very flag set.
TEST(Offered_as_drive, TakesTheFileManagersMountsTheRootAndTheUsersOwnUnderMntOrOnTheNetwork) {
  const struct {
    Mount_entry entry;
    bool offered;
  } cases[] = {
      {System_internal({"/dev/sda1", "/", "ext4"}), true},
      {Shown({"/dev/sdb1", "/media/usb", "vfat", true}), true},
      {{"/dev/sdc1", "/mnt/sauvegarde", "ext4"}, true},
      {{"//nas/partage", "/srv/partage", "cifs"}, true},
      // Not shown by the file manager, outside /mnt and local.
      {{"/dev/sda2", "/boot/efi", "vfat"}, false},
      {{"/dev/loop0", "/snap/core/1", "squashfs"}, false},
      // The system's own: a bind mount of a system folder, a container's overlay.
      {System_internal({"/dev/sda1", "/mnt/etc", "ext4"}), false},
      {System_internal({"nas:/export", "/mnt/nas", "nfs4"}), false},
      {System_internal({"overlay", "/var/lib/docker/overlay2/m", "overlay"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.mount_point);
    EXPECT_EQ(Offered_as_drive(c.entry), c.offered);
  }
}

// Ten entries give seven drives: /proc and the gvfs mount are not offered, and the two equal
// /mnt/data rows become one. The result keeps the order of the table and is not sorted, as
// /media/usb before /media/cdrom shows.
TEST(Offered_drives, GivesEachMountPointTheMenuMayShowOnceWithItsKind) {
  const std::vector<Mount_entry> mounts = {
      {"/dev/sda2", "/", "ext4", false},
      System_internal({"proc", "/proc", "proc", false}),
      Shown({"server:/home", "/home/lea/serveur", "nfs4", false}),
      Shown({"tmpfs", "/media/ram", "tmpfs", false}),
      Shown({"/dev/sdb1", "/media/usb", "vfat", true}),
      Shown({"/dev/sr0", "/media/cdrom", "iso9660", true}),
      {"/dev/sda3", "/mnt/data", "ext4", false},
      {"/dev/sda3", "/mnt/data", "ext4", false},
      Shown({"/dev/sdc1", "/media/Backup", "ext4", false}),
      {"gvfsd-fuse", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", false},
  };
  const std::vector<std::pair<std::string, Drive_type>> expected = {
      {"/", Drive_type::Fixed},
      {"/home/lea/serveur", Drive_type::Remote},
      {"/media/ram", Drive_type::Ram_disk},
      {"/media/usb", Drive_type::Removable},
      {"/media/cdrom", Drive_type::Cdrom},
      {"/mnt/data", Drive_type::Fixed},
      {"/media/Backup", Drive_type::Fixed},
  };
  std::vector<std::pair<std::string, Drive_type>> offered;
  // Each drive is reduced to a pair, so that one comparison checks roots, kinds, order and count
  // together.
  for (const Drive& drive : Offered_drives(mounts)) offered.emplace_back(drive.root, drive.type);
  EXPECT_EQ(offered, expected);
  // An empty table offers nothing, not even "/", unlike Drive_root_of, which falls back to "/".
  EXPECT_TRUE(Offered_drives({}).empty());
}

// The two pairs mirror each other, disk then RAM disk and RAM disk then disk, so a rule that kept
// the first mount or preferred one kind would fail on one of them.
TEST(Offered_drives, TakesAMountPointMountedTwiceFromItsLastMount) {
  // The later mount hides the earlier one: what is seen at /mnt/a is a RAM disk, at /mnt/b a disk.
  const std::vector<Mount_entry> mounts = {
      {"/dev/sda4", "/mnt/a", "ext4", false},
      {"tmpfs", "/mnt/a", "tmpfs", false},
      {"tmpfs", "/mnt/b", "tmpfs", false},
      {"/dev/sda5", "/mnt/b", "ext4", false},
  };
  const std::vector<Drive> offered = Offered_drives(mounts);
  // Stops the test on a wrong count, since the lines below index both elements.
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].root, "/mnt/a");
  EXPECT_EQ(offered[0].type, Drive_type::Ram_disk);
  EXPECT_EQ(offered[1].root, "/mnt/b");
  EXPECT_EQ(offered[1].type, Drive_type::Fixed);
}

// A mount point matches only at a whole path component. "/home/lea/rambo" begins with the text
// "/home/lea/ram", but the next character is "b" and not "/", so the answer is "/home". For
// "/home/lea/ram/x" the entries "/", "/home" and "/home/lea/ram" all match and the longest wins.
// The kind of mount plays no part: "/proc" is a valid answer here.
TEST(Drive_root_of, IsTheLongestMountPointAboveTheFolderElseTheRoot) {
  const std::vector<Mount_entry> desktop = {
      {"/dev/sda2", "/", "ext4", false},
      {"/dev/sda3", "/home", "ext4", false},
      {"tmpfs", "/home/lea/ram", "tmpfs", false},
      {"proc", "/proc", "proc", false},
  };
  // A chroot whose root is no mount point: the table holds only the mounts below the root.
  const std::vector<Mount_entry> chroot = {
      {"proc", "/proc", "proc", false},
      {"devpts", "/dev/pts", "devpts", false},
  };
  // Rows point to one of the two tables above, which must therefore outlive the loop.
  const struct {
    const std::vector<Mount_entry>* mounts;
    const char* folder;
    const char* root;
  } cases[] = {
      {&desktop, "/home/lea/Musique", "/home"},
      {&desktop, "/home", "/home"},
      {&desktop, "/home/lea/ram/x", "/home/lea/ram"},
      {&desktop, "/home/lea/rambo", "/home"},  // a name that begins like a mount point
      {&desktop, "/homeland", "/"},
      {&desktop, "/usr/share", "/"},
      {&desktop, "/", "/"},
      {&chroot, "/build/sorvane", "/"},
      {&chroot, "/proc/self", "/proc"},
      {&chroot, "/", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drive_root_of(*c.mounts, c.folder), c.root) << c.folder;
  }
  // With no entry to match, the answer is still "/", so a caller gets a usable root from an empty
  // table.
  EXPECT_EQ(Drive_root_of({}, "/build/sorvane"), "/");
}

}  // namespace
}  // namespace sorvane
