#include "cli/command_line_services.h"

#include "platform/posix/posix_listing_file.h"

namespace sorvane {

std::unique_ptr<Listing_file> Command_line_file_creator::Create(const std::string& path) {
  if (path == Standard_output_name) return Posix_listing_file::On_descriptor(standard_output_fd_);
  return Posix_listing_file::Create(path);
}

}  // namespace sorvane
