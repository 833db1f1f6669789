/*
 * Gathers listing lines in memory and writes them to the output descriptor in pieces, the
 * remainder going out when the listing would be shown.
 */
#include "cli/command_line_host.h"

#include "platform/descriptor_output.h"

namespace sorvane {

std::optional<std::string> Command_line_host::Ask_listing_file_name(std::string_view,
                                                                    std::string_view) {
  return listing_file_name_;
}

namespace {
constexpr std::size_t Piece_bytes = 64 * 1024;
}  // namespace

void Command_line_host::Add_listing_line(std::string_view line) {
  pending_.append(line);
  pending_ += '\n';
  if (pending_.size() >= Piece_bytes) {
    // The pending text is emptied before the write, so a write that throws leaves nothing behind
    // to be written twice.
    const std::string piece = std::move(pending_);
    pending_.clear();
    Write_all(output_fd_, piece);
  }
}

void Command_line_host::Show_listing_lines_modally() {
  const std::string rest = std::move(pending_);
  pending_.clear();
  Write_all(output_fd_, rest);
}

bool Command_line_host::Ask_yes_no(std::string_view, std::string_view) {
  // Nobody is there to answer: a script must never wait on the terminal.
  return false;
}

}  // namespace sorvane
