#include "platform/system_services.h"

#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"

namespace sorvane {

char System_path_separator() {
  return '/';
}

System_services Make_system_services() {
  return {std::make_unique<Posix_directory_search>(),
          std::make_unique<Posix_listing_file_creator>(),
          std::make_unique<Exact_track_length_probe>(), System_path_separator()};
}

}  // namespace sorvane
