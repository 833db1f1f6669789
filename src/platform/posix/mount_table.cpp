#include "platform/posix/mount_table.h"

#include <mntent.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>

namespace sorvane {
namespace {

// The kernel's own file systems: they hold no files of the user's and are never offered.
constexpr std::string_view kPseudo_types[] = {
    "proc",    "sysfs",       "devtmpfs", "devpts",   "cgroup", "cgroup2",    "securityfs",
    "debugfs", "tracefs",     "pstore",   "bpf",      "mqueue", "hugetlbfs",  "configfs",
    "fusectl", "binfmt_misc", "autofs",   "efivarfs", "nsfs",   "rpc_pipefs", "selinuxfs"};

constexpr std::string_view kRam_types[] = {"tmpfs", "ramfs"};

constexpr std::string_view kCdrom_types[] = {"iso9660", "udf"};

// Network file systems served by the kernel.
constexpr std::string_view kRemote_types[] = {"nfs", "nfs4", "cifs", "smb3",      "smbfs",
                                              "9p",  "afs",  "ceph", "glusterfs", "davfs"};

// FUSE programs that serve a file system over the network.
constexpr std::string_view kRemote_fuse_types[] = {
    "fuse.sshfs",     "fuse.rclone",    "fuse.s3fs",     "fuse.gcsfuse", "fuse.curlftpfs",
    "fuse.glusterfs", "fuse.ceph-fuse", "fuse.smbnetfs", "fuse.davfs2"};

// Local file systems whose source names no block device in the mount table.
constexpr std::string_view kLocal_types_without_device[] = {"overlay", "btrfs", "fuseblk"};

template <std::size_t N>
bool Is_one_of(std::string_view type, const std::string_view (&types)[N]) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool Names_a_device(const std::string& source) {
  return source.starts_with("/dev/");
}

struct Mount_file_closer {
  void operator()(std::FILE* file) const { endmntent(file); }
};

std::string First_line_of(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// Whether the block device named by a mount's source sits on a removable disk: the whole disk
// says so in sysfs, or it hangs off a USB bus (USB disks often call themselves fixed).
bool On_removable_device(const std::string& source) {
  if (!Names_a_device(source)) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  // Follows /dev/disk/by-* and /dev/mapper links to the kernel's own device name.
  const fs::path device = fs::canonical(source, error);
  if (error) return false;
  const fs::path device_in_sysfs =
      fs::canonical(fs::path("/sys/class/block") / device.filename(), error);
  if (error) return false;
  if (device_in_sysfs.string().find("/usb") != std::string::npos) return true;
  const fs::path disk = fs::exists(device_in_sysfs / "partition", error)
                            ? device_in_sysfs.parent_path()
                            : device_in_sysfs;
  return First_line_of(disk / "removable") == "1";
}

}  // namespace

Drive_type Classify_mount(const Mount_entry& entry) {
  const std::string_view type = entry.fs_type;
  if (Is_one_of(type, kPseudo_types)) return Drive_type::No_root;
  if (Is_one_of(type, kRam_types)) return Drive_type::Ram_disk;
  if (Is_one_of(type, kCdrom_types)) return Drive_type::Cdrom;
  if (Is_one_of(type, kRemote_types) || Is_one_of(type, kRemote_fuse_types)) {
    return Drive_type::Remote;
  }
  if (Names_a_device(entry.source)) {
    return entry.removable_device ? Drive_type::Removable : Drive_type::Fixed;
  }
  if (Is_one_of(type, kLocal_types_without_device)) return Drive_type::Fixed;
  return Drive_type::Undetermined;
}

std::vector<Drive_item> Drive_menu_items(const std::vector<Mount_entry>& mounts) {
  // The last mount on a mount point is the one whose files are seen there; the map keeps it
  // and orders the mount points by their bytes.
  std::map<std::string, const Mount_entry*> visible;
  for (const Mount_entry& entry : mounts) visible[entry.mount_point] = &entry;

  std::vector<Drive_item> items;
  for (const auto& [mount_point, entry] : visible) {
    switch (Classify_mount(*entry)) {
      case Drive_type::Removable:
      case Drive_type::Fixed:
      case Drive_type::Remote:
        items.push_back({mount_point, static_cast<int>(items.size())});
        break;
      default:
        break;
    }
  }
  return items;
}

std::vector<Mount_entry> System_mount_table::Read() {
  std::vector<Mount_entry> entries;
  // Without a readable mount table no drive can be offered: the menu then stays empty.
  const std::unique_ptr<std::FILE, Mount_file_closer> table(setmntent("/proc/self/mounts", "r"));
  if (!table) return entries;
  mntent line{};
  char text[8192];
  // getmntent_r also undoes the table's octal escapes ("\040" for a space in a mount point).
  while (getmntent_r(table.get(), &line, text, sizeof text) != nullptr) {
    Mount_entry entry{line.mnt_fsname, line.mnt_dir, line.mnt_type, false};
    entry.removable_device = On_removable_device(entry.source);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace sorvane
