/*
 * Starts the program named by SORVANE_LISTE_PROGRAM as a separate process and provides places for
 * its output to go. Run_program builds the spawn settings, argument list and environment, waits
 * for the child, and returns its status with the text it wrote. Start_program instead returns as
 * soon as the child is spawned, so its caller hands the pid to Wait_for_program to collect the
 * status. Failures while preparing or spawning are thrown as std::runtime_error.
 */
#include "cli/cli_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/temp_folder.h"

// POSIX leaves it to the program to declare this variable itself.
extern char** environ;

namespace sorvane::testing {

namespace {

// The posix_spawn family returns its error number instead of setting errno, so the result itself
// goes to strerror. Calls that return -1 and set errno, such as pipe2, need their own test.
void Check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(result));
}

// The test's environment with each "NAME=value" of `overrides` in place of its own NAME.
std::vector<std::string> Environment_with(const std::vector<std::string>& overrides) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    // The '=' stays in the name, so that only whole names match: an override "TZ=Europe/Paris"
    // drops "TZ=UTC" but keeps "TZDIR=/x".
    const auto name = entry.substr(0, entry.find('=') + 1);
    bool overridden = false;
    for (const auto& override : overrides) overridden |= override.starts_with(name);
    if (!overridden) environment.emplace_back(entry);
  }
  environment.insert(environment.end(), overrides.begin(), overrides.end());
  return environment;
}

// The pointers lead into the strings' own buffers, so `words` must outlive the result and stay
// unchanged while it is used. The closing null is how posix_spawn finds the end of argv and envp.
std::vector<char*> Pointers_to(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (auto& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// posix_spawn's file actions and attributes, released with the object.
struct Spawn_settings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  Spawn_settings() {
    Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    Check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
  }
  ~Spawn_settings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

// A file in memory, with no path to remove afterwards; close-on-exec keeps it out of programs the
// tests spawn.
Captured_output::Captured_output() : fd_(memfd_create("sorvane-liste-output", MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("memfd_create failed");
}

Captured_output::~Captured_output() {
  ::close(fd_);
}

// pread takes its own offset and leaves the descriptor's position alone, so reading here does not
// move the place where the next write lands.
std::string Captured_output::Bytes() const {
  std::string bytes;
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return bytes;
}

// On Linux, each write to this device fails with ENOSPC, which gives a full disk without filling
// one.
Full_device::Full_device() : fd_(::open("/dev/full", O_WRONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("no /dev/full");
}

Full_device::~Full_device() {
  ::close(fd_);
}

std::string Full_device::Path() {
  return "/dev/full";
}

const char* const Made_up_current_folder = "/home/anne";
const char* const Made_up_other_folder = "/srv";

std::string Under_made_up_current_folder(std::string_view name) {
  return std::string(Made_up_current_folder) + "/" + std::string(name);
}

bool Dates_read_as_in_the_golden_files(const std::string&) {
  return true;
}

// The output is captured in files and not through pipes: the child can write any amount while this
// call sits in waitpid, with nobody draining a pipe.
Program_result Run_program(const std::vector<std::string>& arguments, Program_output output,
                           const std::vector<std::string>& environment) {
  Temp_folder capture;
  const auto out_path = (capture.Path() / "out").string();
  const auto err_path = (capture.Path() / "err").string();

  Spawn_settings settings;
  // -1 means that no pipe was made, which the close after the spawn relies on.
  int pipe_ends[2] = {-1, -1};
  switch (output) {
    case Program_output::Captured:
      Check(posix_spawn_file_actions_addopen(&settings.actions, STDOUT_FILENO, out_path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644),
            "addopen");
      break;
    case Program_output::Dev_full:
      Check(posix_spawn_file_actions_addopen(&settings.actions, STDOUT_FILENO, "/dev/full",
                                             O_WRONLY, 0),
            "addopen");
      break;
    case Program_output::Pipe_without_reader:
      if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      // Closed before the program starts, so that its first write meets no reader.
      ::close(pipe_ends[0]);
      // The copy made by dup2 does not carry close-on-exec, so the child keeps its standard output
      // while the original descriptor closes at exec.
      Check(posix_spawn_file_actions_adddup2(&settings.actions, pipe_ends[1], STDOUT_FILENO),
            "adddup2");
      break;
  }
  Check(posix_spawn_file_actions_addopen(&settings.actions, STDERR_FILENO, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644),
        "addopen");
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  // An ignored signal stays ignored across exec. Without this reset, a runner that ignores SIGPIPE
  // would hide a program that dies by it.
  Check(posix_spawnattr_setsigdefault(&settings.attributes, &default_signals), "setsigdefault");
  // The signal set above has no effect unless this flag is set.
  Check(posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF), "setflags");

  std::vector<std::string> words{SORVANE_LISTE_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  auto argv = Pointers_to(words);
  auto variables = Environment_with(environment);
  auto envp = Pointers_to(variables);

  pid_t child = -1;
  const int spawned = posix_spawn(&child, SORVANE_LISTE_PROGRAM, &settings.actions,
                                  &settings.attributes, argv.data(), envp.data());
  // Closed before the spawn result is checked, so that a throw does not leave the descriptor open.
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
  Check(spawned, "posix_spawn");

  int wait_status = 0;
  // A signal caught by the test process can interrupt the wait, which is then taken up again.
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  Program_result result;
  // Shell convention for a death by signal: SIGPIPE, 13, gives 141, which cannot be mistaken for
  // an ordinary exit with status 1.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  // Only the Captured case creates this file.
  if (output == Program_output::Captured) result.out = Read_file(out_path);
  result.err = Read_file(err_path);
  return result;
}

pid_t Start_program(const std::vector<std::string>& arguments) {
  Spawn_settings settings;
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    Check(posix_spawn_file_actions_addopen(&settings.actions, fd, "/dev/null", O_WRONLY, 0),
          "addopen");
  }
  // The signals that stop a run at their default action, as a shell starts a program, whatever
  // the tests' runner ignores.
  sigset_t default_signals;
  sigemptyset(&default_signals);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&default_signals, signal);
  Check(posix_spawnattr_setsigdefault(&settings.attributes, &default_signals), "setsigdefault");
  Check(posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF), "setflags");
  std::vector<std::string> words{SORVANE_LISTE_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  auto argv = Pointers_to(words);
  pid_t child = -1;
  Check(posix_spawn(&child, SORVANE_LISTE_PROGRAM, &settings.actions, &settings.attributes,
                    argv.data(), environ),
        "posix_spawn");
  return child;
}

// Uses the same status rule as Run_program: a child stopped by SIGTERM, 15, gives 143. Call it
// once per pid, because the system may reuse the number once the child is collected.
int Wait_for_program(pid_t child) {
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Between single quotes a POSIX shell takes everything literally except the single quote, so each
// one closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'. An empty
// word becomes '' and still counts as an argument.
std::string Shell_quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace sorvane::testing
