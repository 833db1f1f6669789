#pragma once

#include <memory>

#include "listing/directory_search.h"
#include "listing/listing_file.h"
#include "listing/track_length.h"

namespace sorvane {

// The running system's own services for listing runs: its directory search, its listing files
// and its track probe. Each system makes its own, so that a front end takes them from here
// without naming a system.
struct System_services {
  std::unique_ptr<Directory_search> search;
  std::unique_ptr<Listing_file_creator> files;
  std::unique_ptr<Track_length_probe> tracks;
};

System_services Make_system_services();

}  // namespace sorvane
