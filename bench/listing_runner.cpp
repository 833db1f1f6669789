// Runs one listing through the engine, with the real directory search, file writer and track
// probe but without a screen (or, for the listing window's case, on whatever Qt platform the
// environment names, offscreen in the benchmark). It times the run itself, from the options to
// the closed file or the shown window, and prints the nanoseconds.
//
//   sorvane_listing_runner SCENARIO FOLDER [OUT] [--sequential]
//
// SCENARIO is flat-text, flat-sizes-dates, durations, sub-folders, whole-tree, string-list,
// string-list-sizes-dates, html-durations, csv, json-sizes-dates or string-list-window. The
// file kinds write OUT
// (default /dev/null); the listing lines are made one by one, as the command line makes them,
// and written to OUT when one is named. --sequential reads one entry after the other whatever
// the file system, for the byte-for-byte comparison with the reads in flight.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_engine.h"
#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "windows/form_du_listing.h"
#include "windows/main_window_host.h"
#include "windows/save_dialog.h"

namespace sorvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Names the benchmark's file in the save dialog's place, and makes every listing line once as
// the command line does when it writes them out; keeps none of them.
class Unattended_host final : public Listing_host {
 public:
  Unattended_host(std::string file_name, int lines_fd)
      : file_name_(std::move(file_name)), lines_fd_(lines_fd) {}

  std::optional<std::string> Ask_listing_file_name(std::string_view, std::string_view) override {
    return file_name_;
  }
  void Clear_listing_lines() override {}
  void Add_listing_line(std::string_view line) override {
    shown_bytes_ += line.size() + 1;
    if (lines_fd_ < 0) return;
    pending_.append(line);
    pending_ += '\n';
    if (pending_.size() >= (64 << 10)) Write_out();
  }
  void Show_listing_lines_modally() override { Write_out(); }
  bool Ask_yes_no(std::string_view, std::string_view) override { return false; }
  void Repaint_main_window_now() override {}
  void Show_progress(int) override {}
  void Step_progress() override {}
  void Hide_progress() override {}

  std::size_t Shown_bytes() const { return shown_bytes_; }

 private:
  void Write_out() {
    if (lines_fd_ >= 0 && !pending_.empty() &&
        ::write(lines_fd_, pending_.data(), pending_.size()) < 0) {
      std::perror("lines");
    }
    pending_.clear();
  }

  std::string file_name_;
  int lines_fd_;
  std::string pending_;
  std::size_t shown_bytes_ = 0;
};

struct Run_services {
  explicit Run_services(bool sequential)
      : search(Real_system_calls(), sequential ? 1 : Remote_reads_in_flight) {}

  Posix_directory_search search;
  Posix_listing_file_creator files;
  Exact_track_length_probe tracks;
  No_association_registry associations;
  No_program_launcher launcher;

  Listing_services Services() {
    return Listing_services{search, files, tracks, associations, launcher, {}};
  }
};

std::optional<TListing_options> Options_of(std::string_view scenario, const char* folder) {
  TListing_options options;
  options.Directory = folder;
  if (scenario == "flat-text") {
  } else if (scenario == "flat-sizes-dates" || scenario == "string-list-sizes-dates") {
    options.Output_kind = TOutput_kind::String_list;
    options.With_size = options.With_date = true;
  } else if (scenario == "durations") {
    options.With_duration = true;
  } else if (scenario == "html-durations") {
    options.Output_kind = TOutput_kind::Html_file;
    options.Ordered = true;
    options.With_duration = true;
  } else if (scenario == "sub-folders") {
    options.Browse_sub_folders = true;
  } else if (scenario == "whole-tree") {
    options.Browse_recursively = true;
  } else if (scenario == "csv") {
    options.Output_kind = TOutput_kind::Csv_file;
  } else if (scenario == "json-sizes-dates") {
    options.Output_kind = TOutput_kind::Json_file;
    options.With_size = options.With_date = true;
  } else if (scenario == "string-list" || scenario == "string-list-window") {
    options.Output_kind = TOutput_kind::String_list;
  } else {
    return std::nullopt;
  }
  return options;
}

long long Nanoseconds_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

int Run_unattended(const TListing_options& options, const char* out, bool sequential) {
  Run_services services(sequential);
  const bool lines_out = options.Output_kind == TOutput_kind::String_list && out != nullptr;
  const int lines_fd = lines_out ? ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  Unattended_host host(out != nullptr ? out : "/dev/null", lines_fd);
  Listing_engine engine(host, services.Services());
  const auto start = Clock::now();
  engine.Enumerer_les_fichiers_du_repertoire(options);
  const long long took = Nanoseconds_since(start);
  if (lines_fd >= 0) ::close(lines_fd);
  std::printf("%lld %zu\n", took, host.Shown_bytes());
  return 0;
}

// The string-list run through the main window's host and the listing window; the clock stops
// once the window is up with every line in its text area.
int Run_with_window(const TListing_options& options, int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget main_window;
  QProgressBar progress(&main_window);
  Save_dialog save_dialog;
  Main_window_host host(main_window, progress, save_dialog);
  TForm_du_listing listing_window(&main_window);
  host.Set_listing_window(&listing_window);
  Run_services services(false);
  Listing_engine engine(host, services.Services());

  long long took = 0;
  int lines = 0;
  const auto start = Clock::now();
  // Queued now, handled by the first turn of the listing window's own event loop.
  QTimer::singleShot(0, &listing_window, [&] {
    took = Nanoseconds_since(start);
    lines = listing_window.Memo1()->Line_count();
    listing_window.accept();
  });
  engine.Enumerer_les_fichiers_du_repertoire(options);
  std::printf("%lld %d\n", took, lines);
  return 0;
}

}  // namespace
}  // namespace sorvane::bench

int main(int argc, char** argv) {
  bool sequential = false;
  if (argc > 1 && std::strcmp(argv[argc - 1], "--sequential") == 0) {
    sequential = true;
    --argc;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SCENARIO FOLDER [OUT] [--sequential]\n", argv[0]);
    return 2;
  }
  const auto options = sorvane::bench::Options_of(argv[1], argv[2]);
  if (!options) {
    std::fprintf(stderr, "%s: unknown scenario %s\n", argv[0], argv[1]);
    return 2;
  }
  if (std::strcmp(argv[1], "string-list-window") == 0) {
    return sorvane::bench::Run_with_window(*options, argc, argv);
  }
  return sorvane::bench::Run_unattended(*options, argc > 3 ? argv[3] : nullptr, sequential);
}
