#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace sorvane::testing {

// A child process that writes a listing over the file at `path` on a file system without
// unnamed files, so that its hidden temporary file stands beside the destination, and then waits
// to be killed. `prepare` runs first in the child: it sets the signals up as the program under
// test does. Returns once the hidden file is there, or -1 when the child failed.
pid_t Start_interrupted_writer(const std::string& path, const std::function<void()>& prepare);

// Waits for the child; the signal that ended it, or 0 when it ended otherwise.
int Signal_that_ended(pid_t child);

}  // namespace sorvane::testing
