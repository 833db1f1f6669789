/*
 * Routes the path "-" to the given descriptor and hands every other path to the wrapped creator.
 */
#include "cli/command_line_services.h"

#include "platform/descriptor_output.h"

namespace sorvane {

std::unique_ptr<Listing_file> Command_line_file_creator::Create(const std::string& path) {
  if (path == Standard_output_name) return Listing_file_on_descriptor(standard_output_fd_);
  return files_.Create(path);
}

}  // namespace sorvane
