/*
 * Builds the set of Windows services: directory search, listing file creator and track length
 * probe, each newly made for the caller, plus the backslash separator.
 */
#include "platform/system_services.h"

#include "platform/windows/exact_track_length.h"
#include "platform/windows/windows_directory_search.h"
#include "platform/windows/windows_listing_file.h"

namespace sorvane {

char System_path_separator() {
  return '\\';
}

System_services Make_system_services() {
  return {std::make_unique<Windows_directory_search>(),
          std::make_unique<Windows_listing_file_creator>(),
          std::make_unique<Exact_track_length_probe>(), System_path_separator()};
}

}  // namespace sorvane
