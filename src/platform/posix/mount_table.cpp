#include "platform/posix/mount_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

std::string First_line_of(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

// USB disks often call themselves fixed, hence the look at the bus.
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

bool Offered_as_drive(const Mount_entry& entry) {
  if (entry.mount_point == "/" || entry.file_manager_shows) return true;
  if (entry.system_internal) return false;
  return entry.mount_point.starts_with("/mnt/") || Classify_mount(entry) == Drive_type::Remote;
}

std::vector<Drive> Offered_drives(const std::vector<Mount_entry>& mounts) {
  // The last mount on a mount point is the one whose files are seen there.
  std::map<std::string, std::size_t> last_mount;
  for (std::size_t index = 0; index < mounts.size(); ++index) {
    last_mount[mounts[index].mount_point] = index;
  }
  std::vector<Drive> drives;
  for (std::size_t index = 0; index < mounts.size(); ++index) {
    const Mount_entry& entry = mounts[index];
    if (last_mount[entry.mount_point] != index || !Offered_as_drive(entry)) continue;
    drives.push_back({entry.mount_point, Classify_mount(entry)});
  }
  return drives;
}

std::string Drive_root_of(const std::vector<Mount_entry>& mounts, std::string_view folder) {
  const auto holds_folder = [folder](std::string_view mount_point) {
    if (mount_point == "/") return true;
    return folder.starts_with(mount_point) &&
           (folder.size() == mount_point.size() || folder[mount_point.size()] == '/');
  };
  std::string_view root = "/";
  for (const Mount_entry& entry : mounts) {
    if (entry.mount_point.size() > root.size() && holds_folder(entry.mount_point)) {
      root = entry.mount_point;
    }
  }
  return std::string(root);
}

}  // namespace sorvane
