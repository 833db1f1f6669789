#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sorvane {

// What the window program's command line asks for: the window, on the folder named if any.
struct Window_start {
  std::optional<std::string> folder;
};

// A text that answers the command line instead of the window (--help, --version): written on
// the standard output, and the program ends with status 0.
struct Window_answer {
  std::string text;
};

// A command line that cannot be run: the reason on the standard error above the usage, and the
// program ends with status 2, as sorvane-liste does, instead of opening a window the user did
// not ask for.
struct Window_usage_error {
  std::string message;
};

using Window_request = std::variant<Window_start, Window_answer, Window_usage_error>;

inline constexpr int Window_usage_error_status = 2;

// How the system writes a path, for the folders given as file:// addresses.
enum class Path_style { Posix, Windows };

// Reads the arguments (the program's name left out) in order: the first of --help and --version
// answers at once, the first mistake is the usage error, "--" ends the options. A file://
// address, which file managers pass for a folder, is taken as its path.
Window_request Parse_window_arguments(std::span<const std::string> arguments, Path_style style);

// The usage that --help prints and that follows a usage error, in French like the program.
std::string Window_usage_text();

// The line that --version prints.
std::string Window_version_text();

// Writes an answer on `out` or a usage error on `errors` ("sorvane: " and the reason, then the
// usage) and gives the status the program ends with; gives none for a start, which is the
// window's.
std::optional<int> Answer_without_window(const Window_request& request, std::ostream& out,
                                         std::ostream& errors);

// The path of a file:// address, or the reason it names no folder of this computer. Only the
// local host is taken (none, or "localhost"); on Windows a host is a server, \\server\share.
// Escapes of a NUL or a separator are refused: no folder name holds them.
std::variant<std::string, Window_usage_error> Path_of_file_address(std::string_view address,
                                                                   Path_style style);

// True when the word is a file:// address, whatever the case of its scheme.
bool Is_file_address(std::string_view word);

}  // namespace sorvane
