#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "listing/listing_host.h"

namespace sorvane {

class Listing_window;

// What a run tells the screen, served on the windows' thread by the main window's parts: the
// listing window's lines and the progress bar of the sub-folder run.
class Main_window_host final : public Listing_host {
 public:
  explicit Main_window_host(HWND progress_bar) : progress_bar_(progress_bar) {}

  // The listing window is created after the main window, so it joins later.
  void Set_listing_window(Listing_window* listing_window) { listing_window_ = listing_window; }

  void Clear_listing_lines() override;
  void Add_listing_line(std::string_view line) override;
  void Add_listing_lines(std::shared_ptr<const Listing_lines> lines) override;
  void Show_progress(int maximum) override;
  void Step_progress() override;
  void Hide_progress() override;

 private:
  HWND progress_bar_;
  Listing_window* listing_window_ = nullptr;
};

}  // namespace sorvane
