#include "platform/system_services.h"

#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"

namespace sorvane {

char System_path_separator() {
  return '/';
}

System_services Make_system_services() {
  auto search = std::make_unique<Posix_directory_search>();
  // The probe opens each folder from the ones the search holds while a run lasts.
  auto tracks = std::make_unique<Exact_track_length_probe>(Real_system_calls(), search->Folders());
  return {std::move(search), std::make_unique<Posix_listing_file_creator>(), std::move(tracks),
          System_path_separator()};
}

}  // namespace sorvane
