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

std::string Current_folder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (error) throw Error_of_errno(error.value());
  return folder.string();
}

}  // namespace sorvane
