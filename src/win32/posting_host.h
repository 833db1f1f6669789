#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "listing/listing_host.h"

namespace sorvane {

// Hands what a run tells to a host that lives on the windows' thread, without waiting: the run
// works on a thread of its own, so that the window goes on painting while a share takes its
// time, and it never waits on the window. The calls are queued in the order they were made and
// the window is woken by a posted message, on which it calls Deliver. Called from the windows'
// thread itself, it calls straight through.
class Posting_host final : public Listing_host {
 public:
  // The message the window is woken by.
  static constexpr UINT Calls_waiting = WM_APP + 1;

  // `window` belongs to the windows' thread; the host and the window outlive every call.
  Posting_host(Listing_host& host, HWND window);

  void Clear_listing_lines() override;
  void Add_listing_line(std::string_view line) override;
  void Add_listing_lines(std::shared_ptr<const Listing_lines> lines) override;
  void Show_progress(int maximum) override;
  void Step_progress() override;
  void Hide_progress() override;

  // Makes the calls waiting, on the windows' thread.
  void Deliver();

 private:
  void Post(std::function<void()> call);

  Listing_host& host_;
  HWND window_;
  DWORD window_thread_;
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

}  // namespace sorvane
