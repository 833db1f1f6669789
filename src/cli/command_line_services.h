#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/listing_file.h"

namespace sorvane {

// Creates the listing file that --sortie names: "-" is the standard output (or whichever
// descriptor stands for it), written like a file but left open when the run closes its file;
// every other name is a file of the system's.
class Command_line_file_creator final : public Listing_file_creator {
 public:
  Command_line_file_creator(Listing_file_creator& files, int standard_output_fd)
      : files_(files), standard_output_fd_(standard_output_fd) {}
  std::unique_ptr<Listing_file> Create(const std::string& path) override;

  static constexpr std::string_view Standard_output_name = "-";

 private:
  Listing_file_creator& files_;
  int standard_output_fd_;
};

}  // namespace sorvane
