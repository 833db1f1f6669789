/*
 * Carries a run's calls over to the window's thread: each override packs its arguments into a call
 * for Post, which queues it until Deliver makes it. The mutex guards the queue and is not held
 * while a call runs.
 */
#include "win32/posting_host.h"

#include <string>
#include <utility>

namespace sorvane {

Posting_host::Posting_host(Listing_host& host, HWND window)
    : host_(host), window_(window), window_thread_(::GetWindowThreadProcessId(window, nullptr)) {}

void Posting_host::Post(std::function<void()> call) {
  if (::GetCurrentThreadId() == window_thread_) {
    call();
    return;
  }
  bool first = false;
  {
    const std::lock_guard lock(mutex_);
    // Three calls queued before a delivery post one message; the next one after it finds the queue
    // empty and posts again.
    first = calls_.empty();
    calls_.push_back(std::move(call));
  }
  // One message wakes the window for every call queued before it is delivered.
  if (first) ::PostMessageW(window_, Calls_waiting, 0, 0);
}

void Posting_host::Deliver() {
  std::deque<std::function<void()>> calls;
  {
    const std::lock_guard lock(mutex_);
    calls.swap(calls_);
  }
  for (auto& call : calls) call();
}

void Posting_host::Clear_listing_lines() {
  Post([this] { host_.Clear_listing_lines(); });
}

void Posting_host::Add_listing_line(std::string_view line) {
  // The text is copied, since the caller's view may no longer be valid when the call is made.
  Post([this, line = std::string(line)] { host_.Add_listing_line(line); });
}

void Posting_host::Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
  Post([this, lines = std::move(lines)]() mutable { host_.Add_listing_lines(std::move(lines)); });
}

void Posting_host::Show_progress(int maximum) {
  Post([this, maximum] { host_.Show_progress(maximum); });
}

void Posting_host::Step_progress() {
  Post([this] { host_.Step_progress(); });
}

void Posting_host::Hide_progress() {
  Post([this] { host_.Hide_progress(); });
}

}  // namespace sorvane
