#pragma once

#include <sys/statfs.h>

namespace sorvane {

// The reads worth having in flight at once on a network share or a FUSE file system, where
// each one waits on a round trip (a NAS answers dozens at a time).
inline constexpr unsigned Remote_reads_in_flight = 32;

// Whether the file system that `status` describes answers each call with a round trip (a
// network share, a FUSE file system).
bool Is_remote_file_system(const struct statfs& status);

// How many reads of one folder's files to have in flight at once on the file system that
// `status` (fstatfs's answer) describes: many on network and FUSE file systems, one for each
// core on local disks.
unsigned Reads_in_flight(const struct statfs& status);

}  // namespace sorvane
