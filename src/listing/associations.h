#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// A command key of a file type: it exists, and its value (the command line) may or may not
// be readable.
struct Command_key {
  std::optional<std::string> value;
};

// The commands registered for a file type; a missing key is nothing. `program_name` is the name
// under which the user knows the program that the commands start, in the user's language
// ("Éditeur de texte"), where the system gives one; empty where it names none.
struct File_type_commands {
  std::optional<Command_key> edit;
  std::optional<Command_key> open;
  std::string program_name = {};
};

// The system's file associations, presented in the shape of the offer's algorithm: an
// extension gives a file type name, a file type gives its edit and open commands.
class Association_registry {
 public:
  virtual ~Association_registry() = default;
  virtual std::optional<std::string> File_type_of_extension(std::string_view extension) = 0;
  virtual std::optional<File_type_commands> Commands_of_file_type(std::string_view file_type) = 0;
};

// Starts programs, never through a shell.
class Program_launcher {
 public:
  virtual ~Program_launcher() = default;
  // Whether the word names a program file: an executable file, given as a path or found on PATH.
  virtual bool Is_program_file(const std::string& word) = 0;
  // Starts arguments[0] with the rest as its arguments, detached; true when it started.
  virtual bool Start_detached(const std::vector<std::string>& arguments) = 0;
};

// No file type has a program: a finished listing file is never offered for opening. For front
// ends with nobody to ask and no desktop to open the file on.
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
