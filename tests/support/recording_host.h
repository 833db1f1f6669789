#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "listing/listing_host.h"
#include "listing/listing_questions.h"

namespace sorvane::testing {

// A host that answers a run from a script and records what the run told and asked of it.
class Recording_host : public Listing_host, public Listing_questions {
 public:
  // Answers of the save dialog, in order; when none is left the dialog is cancelled.
  std::deque<std::optional<std::string>> file_names;
  // Answer of every yes/no question.
  bool answer_yes = false;

  struct Dialog_request {
    std::string default_ext;
    std::string filter;
  };
  std::vector<Dialog_request> dialogs;
  std::vector<std::string> lines;               // the listing lines as they stand now
  std::vector<std::vector<std::string>> shown;  // the lines at each modal showing
  std::vector<std::string> questions;
  std::vector<std::string> question_titles;
  int repaints = 0;

  // The progress bar.
  bool progress_visible = false;
  int progress_maximum = 0;
  int progress_position = 0;
  std::vector<int> progress_steps;  // the position after each step

  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override {
    dialogs.push_back({std::string(default_ext), std::string(filter)});
    if (file_names.empty()) return std::nullopt;
    auto answer = file_names.front();
    file_names.pop_front();
    return answer;
  }
  void Clear_listing_lines() override { lines.clear(); }
  void Add_listing_line(std::string_view line) override { lines.emplace_back(line); }
  void Show_listing_lines_modally() override { shown.push_back(lines); }
  bool Ask_yes_no(std::string_view title, std::string_view question) override {
    question_titles.emplace_back(title);
    questions.emplace_back(question);
    return answer_yes;
  }
  void Repaint_main_window_now() override { ++repaints; }
  void Show_progress(int maximum) override {
    progress_visible = true;
    progress_maximum = maximum;
    progress_position = 0;
  }
  void Step_progress() override {
    ++progress_position;
    progress_steps.push_back(progress_position);
  }
  void Hide_progress() override { progress_visible = false; }
};

}  // namespace sorvane::testing
