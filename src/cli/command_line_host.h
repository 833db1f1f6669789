#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/progress_line.h"
#include "listing/listing_host.h"
#include "listing/listing_questions.h"

namespace sorvane {

// The engine's front end on a terminal or in a script: nothing is asked and nothing is shown
// but the listing itself. The save dialog answers the name given on the command line, the
// listing window becomes the standard output, every question is answered No, and the progress
// bar is left out so that the output holds the listing alone.
//
// The engine adds listing lines only for a listing that will be shown, so each line goes out as
// it is made, in pieces of 64 KiB, and a listing of a million entries is never held whole.
class Command_line_host final : public Listing_host, public Listing_questions {
 public:
  Command_line_host(std::optional<std::string> listing_file_name, int output_fd)
      : listing_file_name_(std::move(listing_file_name)), output_fd_(output_fd) {}

  // Keeps a line of progress on a terminal while the run works (Progress_line), rubbed out
  // when the host goes.
  void Show_progress_on(std::ostream& terminal, int columns) {
    progress_line_ = std::make_unique<Progress_line>(terminal, columns);
  }
  // Rubs the progress line out before a message of the run's end is written below it.
  void End_progress() { progress_line_.reset(); }
  void Folder_begun(std::string_view folder, std::size_t files) override {
    if (progress_line_) progress_line_->Folder_begun(folder, files);
  }

  std::optional<std::string> Ask_listing_file_name(std::string_view default_ext,
                                                   std::string_view filter) override;

  void Clear_listing_lines() override { pending_.clear(); }
  // Each line followed by LF. A failing write throws Listing_error.
  void Add_listing_line(std::string_view line) override;
  // Writes out what is still pending.
  void Show_listing_lines_modally() override;

  bool Ask_yes_no(std::string_view title, std::string_view question) override;
  void Repaint_main_window_now() override {}
  void Show_progress(int) override {}
  void Step_progress() override {}
  void Hide_progress() override {}

 private:
  std::optional<std::string> listing_file_name_;
  int output_fd_;
  std::string pending_;
  std::unique_ptr<Progress_line> progress_line_;
};

}  // namespace sorvane
