#pragma once

#include <functional>

namespace sorvane {

// Runs `work` on a thread of its own and returns once it has ended, rethrowing what it threw.
// Meanwhile the windows' thread goes on painting and answering the desktop, so that a long run
// over a slow share is never marked as not responding; the user's clicks and keys wait for the
// end of the run, as they always did, so that no option can change under it. Modal windows that
// the run opens take input as usual.
void Run_keeping_windows_alive(const std::function<void()>& work);

}  // namespace sorvane
