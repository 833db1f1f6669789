#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/associations.h"
#include "listing/listing_file.h"

namespace sorvane {

// Creates the listing file that --sortie names; "-" is the standard output (or whichever
// descriptor stands for it), written like a file but left open when the run closes its file.
class Command_line_file_creator final : public Listing_file_creator {
 public:
  explicit Command_line_file_creator(int standard_output_fd)
      : standard_output_fd_(standard_output_fd) {}
  std::unique_ptr<Listing_file> Create(const std::string& path) override;

  static constexpr std::string_view Standard_output_name = "-";

 private:
  int standard_output_fd_;
};

}  // namespace sorvane
