#pragma once

#include "listing/listing_services.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "support/fake_services.h"

namespace sorvane::testing {

// The real file system services, with no track lengths and no file associations, so that a
// run of the main window never asks to open its file with another program.
struct File_system_services {
  Posix_directory_search search;
  Posix_listing_file_creator files;
  Fake_track_lengths tracks;
  No_associations associations;
  No_launcher launcher;

  Listing_services Services() {
    return {search, files, tracks, associations, launcher, Regional_date_settings{}};
  }
};

}  // namespace sorvane::testing
