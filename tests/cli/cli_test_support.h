#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::testing {

// A descriptor that stands for the standard output of an in-process run: an anonymous file
// whose bytes can be read back.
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

// A descriptor on which every write fails for want of space: Linux's /dev/full, which Wine
// shows to Windows programs as Z:\dev\full.
class Full_device {
 public:
  Full_device();
  ~Full_device();
  Full_device(const Full_device&) = delete;
  Full_device& operator=(const Full_device&) = delete;

  int Fd() const { return fd_; }
  // The device's name as a program is given it on its command line.
  static std::string Path();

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

// A made-up current folder in the system's form, for tests whose folders are text only; a
// folder named under it; and a made-up folder elsewhere.
extern const char* const Made_up_current_folder;
std::string Under_made_up_current_folder(std::string_view name);
extern const char* const Made_up_other_folder;

// Whether the built program, given the locale ("fr_FR", "en_US") in its environment, writes
// dates as the golden files do. On Linux it does. On Windows the program takes the user's
// locale, which the test cannot change for it (under Wine, the test's own), and en-US writes
// its short date's year with four digits where Linux's en_US writes two: Windows' dates are
// checked by tests of their own.
bool Dates_read_as_in_the_golden_files(const std::string& locale);

// The user's locale ("fr-FR") on Windows.
std::string User_locale_name();

// Starts the built sorvane-liste without waiting for it; its output and errors go nowhere.
pid_t Start_program(const std::vector<std::string>& arguments);
// Waits for a started program and gives its status as Program_result::status reads it.
int Wait_for_program(pid_t child);

// Quotes a word for the shell.
std::string Shell_quoted(const std::string& word);

}  // namespace sorvane::testing
