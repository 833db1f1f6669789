#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/associations.h"

namespace sorvane {

// A command line whose words the program reads back exactly as given, by the rules of
// CommandLineToArgvW and of the C runtime: a word with a space, a tab or a double quote, or an
// empty one, goes in double quotes; a quote inside is written \", and the backslashes just
// before a quote or before the closing quote are doubled.
std::wstring Command_line_of(const std::vector<std::string>& arguments);

// The program file a word names, as the offer to open requires it: the word contains ".exe" or
// ".EXE", and names an existing file, given as a path or found in the system's folders or on
// PATH. The current folder is not searched: a listed folder could hold a program of the name.
std::optional<std::wstring> Program_file_path(const std::string& word);

// Starts programs with CreateProcessW: the program file found for the first word, and a
// command line quoted so that every argument reaches it exactly as given. No shell is involved.
class Windows_program_launcher final : public Program_launcher {
 public:
  bool Is_program_file(const std::string& word) override;
  bool Start_detached(const std::vector<std::string>& arguments) override;
};

}  // namespace sorvane
