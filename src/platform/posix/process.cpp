#include "platform/process.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/posix/error_codes.h"

namespace sorvane {

void Prepare_standard_streams() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Program_arguments(int argc, const char* const* argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::ostream& Standard_error_stream() {
  return std::cerr;
}

namespace {

// The current folder's path as the kernel last knew it, for a failure to name: a deleted folder
// reads "/chemin (deleted)" there. "." where even that is unknown.
std::string Name_of_current_folder() {
  std::error_code error;
  std::string name = std::filesystem::read_symlink("/proc/self/cwd", error).string();
  constexpr std::string_view deleted = " (deleted)";
  if (name.ends_with(deleted)) name.resize(name.size() - deleted.size());
  return error || name.empty() ? "." : name;
}

}  // namespace

std::string Current_folder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (error) throw Error_of_errno(error.value(), Name_of_current_folder());
  return folder.string();
}

}  // namespace sorvane
