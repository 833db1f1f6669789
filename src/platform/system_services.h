#pragma once

#include <memory>

#include "listing/directory_search.h"
#include "listing/listing_file.h"
#include "listing/track_length.h"

namespace sorvane {

// The running system's own services for listing runs: its directory search, its listing files,
// its track probe and the separator of its paths. Each system makes its own, so that a front
// end takes them from here without naming a system.
struct System_services {
  std::unique_ptr<Directory_search> search;
  std::unique_ptr<Listing_file_creator> files;
  std::unique_ptr<Track_length_probe> tracks;
  char path_separator = '/';
};

System_services Make_system_services();

// The separator between a folder and a name in the system's paths: "/" on Linux, "\\" on
// Windows.
char System_path_separator();

}  // namespace sorvane
