#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/associations.h"

namespace sorvane {

// The program file that a word names: the word itself when it holds a "/", else the first
// file of that name in the folders of PATH; it must be an executable regular file. Nothing
// when the word names no program file.
std::optional<std::string> Program_file_path(const std::string& word);

// Starts programs with QProcess, detached and never through a shell, so that every argument
// reaches the program exactly as given.
class Qt_program_launcher final : public Program_launcher {
 public:
  bool Is_program_file(const std::string& word) override;
  bool Start_detached(const std::vector<std::string>& arguments) override;
};

}  // namespace sorvane
