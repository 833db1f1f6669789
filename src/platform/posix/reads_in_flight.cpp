#include "platform/posix/reads_in_flight.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "parallel/thread_pool.h"

namespace sorvane {

namespace {

// The kernel's numbers for the file systems whose reads cross a network, or go through a
// program of their own (FUSE: sshfs, rclone, but also ntfs-3g, whose calls each cross into
// its process and back).
constexpr std::uint32_t Remote_file_systems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2 and 3
    0x65735546,  // FUSE
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x73757245,  // Coda
    0x564C,      // NCP
};

}  // namespace

bool Is_remote_file_system(const struct statfs& status) {
  const auto type = static_cast<std::uint32_t>(status.f_type);
  return std::find(std::begin(Remote_file_systems), std::end(Remote_file_systems), type) !=
         std::end(Remote_file_systems);
}

unsigned Reads_in_flight(const struct statfs& status) {
  return Is_remote_file_system(status) ? Remote_reads_in_flight : Local_reads_in_flight();
}

}  // namespace sorvane
