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

// No file type has a program here, so a finished listing file is never offered for opening:
// a script has nobody to ask and no desktop to open it on.
class No_association_registry final : public Association_registry {
 public:
  std::optional<std::string> File_type_of_extension(std::string_view) override {
    return std::nullopt;
  }
  std::optional<File_type_commands> Commands_of_file_type(std::string_view) override {
    return std::nullopt;
  }
};

// Starts nothing.
class No_program_launcher final : public Program_launcher {
 public:
  bool Is_program_file(const std::string&) override { return false; }
  bool Start_detached(const std::vector<std::string>&) override { return false; }
};

}  // namespace sorvane
