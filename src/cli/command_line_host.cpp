#include "cli/command_line_host.h"

#include "platform/descriptor_output.h"

namespace sorvane {

std::optional<std::string> Command_line_host::Ask_listing_file_name(std::string_view,
                                                                    std::string_view) {
  return listing_file_name_;
}

void Command_line_host::Show_listing_lines_modally() {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  Write_all(output_fd_, text);
}

bool Command_line_host::Ask_yes_no(std::string_view, std::string_view) {
  // Nobody is there to answer: a script must never wait on the terminal.
  return false;
}

}  // namespace sorvane
