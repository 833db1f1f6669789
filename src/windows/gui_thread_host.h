#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_host.h"

class QObject;

namespace sorvane {

// Hands every call of a run to a host that lives on the windows' thread, and waits for it: the
// run itself works on a thread of its own, so that the windows go on painting and answering the
// desktop while a share takes its time. Called from the windows' thread itself, it calls
// straight through.
class Gui_thread_host final : public Listing_host {
 public:
  // `gui_object` lives on the windows' thread, and both outlive this host.
  Gui_thread_host(Listing_host& host, QObject& gui_object) : host_(host), gui_object_(gui_object) {}

  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override;
  void Clear_listing_lines() override;
  void Add_listing_line(std::string_view line) override;
  void Add_listing_lines(std::shared_ptr<const Listing_lines> lines) override;
  void Show_listing_lines_modally() override;
  bool Ask_yes_no(std::string_view title, std::string_view question) override;
  void Repaint_main_window_now() override;
  void Show_progress(int maximum) override;
  void Step_progress() override;
  void Hide_progress() override;

 private:
  template <typename Call>
  auto On_gui_thread(Call call);

  Listing_host& host_;
  QObject& gui_object_;
};

}  // namespace sorvane
