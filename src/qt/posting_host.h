#pragma once

#include <memory>
#include <string_view>

#include "listing/listing_host.h"

class QObject;

namespace sorvane {

// Posts what a run tells to a host that lives on the windows' thread, without waiting: the run
// works on a thread of its own, so that the windows go on painting and answering the desktop
// while a share takes its time, and it never waits on them. The calls arrive in the order they
// were made. Called from the windows' thread itself, it calls straight through.
class Posting_host final : public Listing_host {
 public:
  // `gui_object` lives on the windows' thread, and both outlive every posted call: the window
  // delivers them before its run returns (Run_keeping_windows_alive).
  Posting_host(Listing_host& host, QObject& gui_object) : host_(host), gui_object_(gui_object) {}

  void Clear_listing_lines() override;
  void Add_listing_line(std::string_view line) override;
  void Add_listing_lines(std::shared_ptr<const Listing_lines> lines) override;
  void Show_progress(int maximum) override;
  void Step_progress() override;
  void Hide_progress() override;

 private:
  template <typename Call>
  void Post(Call call);

  Listing_host& host_;
  QObject& gui_object_;
};

}  // namespace sorvane
