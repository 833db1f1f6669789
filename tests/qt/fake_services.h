#pragma once

#include "listing/listing_services.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "platform/posix/system_calls.h"
#include "support/fake_services.h"

namespace sorvane::testing {

// Listing files over the calls that the services hold, so that a test can swap in failing ones.
class Listing_files_over : public Listing_file_creator {
 public:
  explicit Listing_files_over(const System_calls& calls) : calls_(calls) {}
  std::unique_ptr<Listing_file> Create(const std::string& path) override {
    return Posix_listing_file::Create(path, calls_);
  }

 private:
  const System_calls& calls_;
};

// The real file system services, with no track lengths and no file associations, so that a
// run of the main window never asks to open its file with another program. Folders are read
// and files written through `calls`, the system's own unless a test makes one of them fail.
struct File_system_services {
  System_calls calls = Real_system_calls();
  Posix_directory_search search{calls};
  Listing_files_over files{calls};
  Fake_track_lengths tracks;
  No_associations associations;
  No_launcher launcher;

  // The services, with `other_tracks` in place of `tracks` when a test gives one.
  Listing_services Services(Track_length_probe* other_tracks = nullptr) {
    return {search,       files,    other_tracks != nullptr ? *other_tracks : tracks,
            associations, launcher, Regional_date_settings{}};
  }
};

}  // namespace sorvane::testing
