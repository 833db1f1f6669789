/*
 * Stands in for the window on the presenter's side of the conversation: queries read plain fields,
 * commands change them or add a line to one list of events. Run_while_busy does the work on the
 * spot, so when a presenter call returns, the run is over and a test can compare the events at
 * once. Answers and key presses must therefore be set before the call.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/main_window_view.h"

namespace sorvane::testing {

// A main window without a screen: its controls are values the test sets, and everything the
// presenter asks or shows is noted in `events`, in order, answered from the test's script.
class Scripted_view : public Main_window_view {
 public:
  std::set<Output_kind> checked_kinds;
  std::set<Option_box> checked_options;
  std::map<Option_box, bool> visible;
  std::string mask = "*.*";
  std::string folder = "/music";

  std::optional<std::string> file_name_answer;  // nothing: the dialog is cancelled
  bool answer_yes = false;
  bool press_escape_during_run = false;
  bool press_close_box_during_run = false;
  std::vector<std::string> events;

  bool Is_kind_checked(Output_kind kind) const override { return checked_kinds.contains(kind); }
  // Replaces the whole set, so checking one kind unchecks the others, as radio buttons do.
  void Check_kind(Output_kind kind) override { checked_kinds = {kind}; }
  bool Is_option_checked(Option_box box) const override { return checked_options.contains(box); }
  void Show_option_box(Option_box box, bool shown) override { visible[box] = shown; }
  std::string Mask_text() const override { return mask; }
  std::string Selected_folder() const override { return folder; }
  void Show_folder(const std::string& shown) override {
    folder = shown;
    events.push_back("show " + shown);
  }

  Run_end Run_while_busy(Stop_request& stop, const std::function<void()>& work) override {
    events.push_back("run");
    // Asked before the work begins, so the run finds the request at its first look and the result
    // depends on no timing.
    if (press_escape_during_run || press_close_box_during_run) stop.Request();
    Run_end end;
    try {
      work();
    } catch (...) {
      // Kept for the presenter to report: an exception let through here would skip close_asked and
      // leave the test's call.
      end.failure = std::current_exception();
    }
    end.close_asked = press_close_box_during_run;
    return end;
  }
  void Show_error_box(const std::string& title, const std::string& text) override {
    events.push_back("error " + title + ": " + text);
  }
  void Close_window() override { events.push_back("close"); }

  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override {
    events.push_back("save dialog " + std::string(default_ext) + " " + std::string(filter));
    return file_name_answer;
  }
  void Show_listing_lines_modally() override { events.push_back("listing window"); }
  bool Ask_yes_no(std::string_view, std::string_view question) override {
    events.push_back("question " + std::string(question));
    return answer_yes;
  }
  void Repaint_main_window_now() override { events.push_back("repaint"); }
};

}  // namespace sorvane::testing
