#pragma once

#include <atomic>
#include <exception>

namespace sorvane {

// A request to stop a run, made while it works: by the window's Escape key or close box, from
// the windows' thread, or by a signal handler (setting it is lock-free). The run looks at it
// between entries, between sub-folders and between track probes.
class Stop_request {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

  // A request that is never made, for the runs that nobody stops.
  static const Stop_request& Never() {
    static const Stop_request never;
    return never;
  }

 private:
  std::atomic<bool> requested_ = false;
};

// Ends a run that was asked to stop. It is no failure and has nothing to report: nothing is
// written, shown or offered, and the earlier listing file stays as it was (the listing file,
// destroyed without Close, removes its temporary file).
class Run_stopped : public std::exception {
 public:
  const char* what() const noexcept override { return "Listing arrêté."; }
};

}  // namespace sorvane
