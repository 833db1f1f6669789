// Runs one listing through the engine, with the real directory search, file writer and track
// probe but without a screen (or, for the listing window's case, on whatever Qt platform the
// environment names, offscreen in the benchmark). It times the run itself, from the options to
// the closed file or the shown window, and prints the nanoseconds.
//
//   sorvane_listing_runner flat-text|flat-sizes-dates|durations|sub-folders|string-list FOLDER
//   [OUT] sorvane_listing_runner string-list-window FOLDER

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_engine.h"
#include "platform/huge_page_allocator.h"
#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "windows/form_du_listing.h"
#include "windows/main_window_host.h"
#include "windows/save_dialog.h"

namespace sorvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Names the benchmark's file in the save dialog's place, and keeps the listing lines in one
// buffer, as a front end without a window would.
class Unattended_host final : public Listing_host {
 public:
  explicit Unattended_host(std::string file_name) : file_name_(std::move(file_name)) {}

  std::optional<std::string> Ask_listing_file_name(std::string_view, std::string_view) override {
    return file_name_;
  }
  void Clear_listing_lines() override { chunks_.clear(); }
  // Kept in chunks of two megabytes, so that a long listing is never copied as it grows, each
  // on one large page where the system has them: on a virtual machine every fresh 4 KiB page
  // costs a fault of some 14 us, which for the lines of 100,000 entries weighs as much as
  // sorting them.
  void Add_listing_line(std::string_view line) override {
    if (chunks_.empty() || chunks_.back().size() + line.size() + 1 > chunks_.back().capacity()) {
      chunks_.emplace_back().reserve(std::max<std::size_t>(Chunk_bytes, line.size() + 1));
    }
    auto& chunk = chunks_.back();
    const std::size_t end = chunk.size();
    chunk.resize(end + line.size() + 1);
    std::memcpy(chunk.data() + end, line.data(), line.size());
    chunk.back() = '\n';
  }
  void Show_listing_lines_modally() override {
    shown_bytes_ = 0;
    for (const auto& chunk : chunks_) shown_bytes_ += chunk.size();
  }
  bool Ask_yes_no(std::string_view, std::string_view) override { return false; }
  void Repaint_main_window_now() override {}
  void Show_progress(int) override {}
  void Step_progress() override {}
  void Hide_progress() override {}

  std::size_t Shown_bytes() const { return shown_bytes_; }

 private:
  static constexpr std::size_t Chunk_bytes = std::size_t{2} << 20;
  std::string file_name_;
  std::vector<std::vector<char, Huge_page_allocator<char>>> chunks_;
  std::size_t shown_bytes_ = 0;
};

struct Run_services {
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
  } else if (scenario == "flat-sizes-dates") {
    options.Output_kind = TOutput_kind::String_list;
    options.With_size = options.With_date = true;
  } else if (scenario == "durations") {
    options.With_duration = true;
  } else if (scenario == "sub-folders") {
    options.Browse_sub_folders = true;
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

int Run_unattended(const TListing_options& options, const char* out) {
  Run_services services;
  Unattended_host host(out != nullptr ? out : "/dev/null");
  Listing_engine engine(host, services.Services());
  const auto start = Clock::now();
  engine.Enumerer_les_fichiers_du_repertoire(options);
  const long long took = Nanoseconds_since(start);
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
  Run_services services;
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
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SCENARIO FOLDER [OUT]\n", argv[0]);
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
  return sorvane::bench::Run_unattended(*options, argc > 3 ? argv[3] : nullptr);
}
