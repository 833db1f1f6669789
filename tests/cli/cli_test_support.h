#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sorvane::testing {

// A descriptor that stands for the standard output of an in-process run: an anonymous file in
// memory whose bytes can be read back.
class Captured_output {
 public:
  Captured_output();
  ~Captured_output();
  Captured_output(const Captured_output&) = delete;
  Captured_output& operator=(const Captured_output&) = delete;

  int Fd() const { return fd_; }
  std::string Bytes() const;

 private:
  int fd_;
};

// Where the standard output of the built program goes.
enum class Program_output {
  Captured,             // a file, read back into Program_result::out
  Dev_full,             // a device where every write fails with "no space left"
  Pipe_without_reader,  // a pipe whose reading end is closed before the program starts
};

struct Program_result {
  int status = -1;  // the exit status, or 128 and the signal's number when a signal ended it
  std::string out;
  std::string err;
};

// Runs the built sorvane-liste with the arguments, with SIGPIPE at its default action as a
// shell would give it, and with `environment` ("NAME=value") added to the test's own.
Program_result Run_program(const std::vector<std::string>& arguments,
                           Program_output output = Program_output::Captured,
                           const std::vector<std::string>& environment = {});

// Starts the built sorvane-liste without waiting for it; its output and errors go nowhere.
pid_t Start_program(const std::vector<std::string>& arguments);
// Waits for a started program and gives its status as Program_result::status reads it.
int Wait_for_program(pid_t child);

// Quotes a word for the shell.
std::string Shell_quoted(const std::string& word);

}  // namespace sorvane::testing
