/*
 * Turns a run's reports into changes on screen: lines go to the listing window, progress becomes
 * messages to the progress bar. Until Set_listing_window has given a window, lines are dropped,
 * not kept for later.
 */
#include "win32/main_window_host.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "win32/listing_window.h"

namespace sorvane {

void Main_window_host::Clear_listing_lines() {
  if (listing_window_ != nullptr) listing_window_->Lines().Clear();
}

void Main_window_host::Add_listing_line(std::string_view line) {
  if (listing_window_ != nullptr) listing_window_->Lines().Add_line(line);
}

void Main_window_host::Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
  if (listing_window_ != nullptr) listing_window_->Lines().Add_lines(std::move(lines));
}

// Position and step are set anew, so each showing starts empty: with a maximum of 12, twelve calls
// of Step_progress fill the bar.
void Main_window_host::Show_progress(int maximum) {
  // An empty range would draw nothing at all; an empty bar is what is meant.
  ::SendMessageW(progress_bar_, PBM_SETRANGE32, 0, std::max(maximum, 1));
  ::SendMessageW(progress_bar_, PBM_SETPOS, 0, 0);
  ::SendMessageW(progress_bar_, PBM_SETSTEP, 1, 0);
  ::ShowWindow(progress_bar_, SW_SHOW);
}

void Main_window_host::Step_progress() {
  ::SendMessageW(progress_bar_, PBM_STEPIT, 0, 0);
  ::UpdateWindow(progress_bar_);
}

void Main_window_host::Hide_progress() {
  ::ShowWindow(progress_bar_, SW_HIDE);
}

}  // namespace sorvane
