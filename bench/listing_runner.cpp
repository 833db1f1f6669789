// Runs one listing through the engine, with the real directory search, file writer and track
// probe but without a screen (or, for the listing window's case, on whatever Qt platform the
// environment names, offscreen in the benchmark). It times the run itself, from the options to
// the closed file or the shown window, and prints the nanoseconds.
//
//   sorvane_listing_runner SCENARIO FOLDER [OUT] [--sequential]
//
// SCENARIO is flat-text, flat-sizes-dates, durations, sub-folders, whole-tree, string-list,
// string-list-sizes-dates, html-durations, csv, json-sizes-dates, string-list-window,
// save-dialog or save-dialog-stall. The file kinds write OUT
// (default /dev/null); the listing lines are made one by one, as the command line makes them,
// and written to OUT when one is named. --sequential reads one entry after the other whatever
// the file system, for the byte-for-byte comparison with the reads in flight.

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "qt/listing_window.h"
#include "qt/main_window_host.h"
#include "qt/save_dialog.h"

namespace sorvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Names the benchmark's file in the save dialog's place, and makes every listing line once as
// the command line does when it writes them out; keeps none of them.
class Unattended_host final : public Listing_host, public Listing_questions {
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
  // Opening folders from the ones the search holds during a run.
  Exact_track_length_probe tracks{Real_system_calls(), search.Folders()};
  No_association_registry associations;
  No_program_launcher launcher;

  Listing_services Services() {
    return Listing_services{search, files, tracks, associations, launcher, {}};
  }
};

std::optional<Listing_options> Options_of(std::string_view scenario, const char* folder) {
  Listing_options options;
  options.Directory = folder;
  if (scenario == "flat-text") {
  } else if (scenario == "flat-sizes-dates" || scenario == "string-list-sizes-dates") {
    options.Kind = Output_kind::String_list;
    options.With_size = options.With_date = true;
  } else if (scenario == "durations") {
    options.With_duration = true;
  } else if (scenario == "html-durations") {
    options.Kind = Output_kind::Html_file;
    options.Ordered = true;
    options.With_duration = true;
  } else if (scenario == "sub-folders") {
    options.Browse_sub_folders = true;
  } else if (scenario == "whole-tree") {
    options.Browse_recursively = true;
  } else if (scenario == "csv") {
    options.Kind = Output_kind::Csv_file;
  } else if (scenario == "json-sizes-dates") {
    options.Kind = Output_kind::Json_file;
    options.With_size = options.With_date = true;
  } else if (scenario == "string-list" || scenario == "string-list-window") {
    options.Kind = Output_kind::String_list;
  } else {
    return std::nullopt;
  }
  return options;
}

// Calls `then` after `turns` further turns of the event loop.
void Turns_then(int turns, std::function<void()> then) {
  QTimer::singleShot(0, [turns, then = std::move(then)]() mutable {
    if (turns <= 1) {
      then();
    } else {
      Turns_then(turns - 1, std::move(then));
    }
  });
}

long long Nanoseconds_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

int Run_unattended(const Listing_options& options, const char* out, bool sequential) {
  Run_services services(sequential);
  const bool lines_out = options.Kind == Output_kind::String_list && out != nullptr;
  const int lines_fd = lines_out ? ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  Unattended_host host(out != nullptr ? out : "/dev/null", lines_fd);
  Listing_engine engine(host, services.Services());
  const auto start = Clock::now();
  Run_and_finish(engine, host, options);
  const long long took = Nanoseconds_since(start);
  if (lines_fd >= 0) ::close(lines_fd);
  std::printf("%lld %zu\n", took, host.Shown_bytes());
  return 0;
}

// The string-list run through the main window's host and the listing window; the clock stops
// once the window is up with every line in its text area.
int Run_with_window(const Listing_options& options, int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget main_window;
  QProgressBar progress(&main_window);
  Save_dialog save_dialog;
  Main_window_host host(main_window, progress, save_dialog);
  Listing_window listing_window(&main_window);
  host.Set_listing_window(&listing_window);
  Run_services services(false);
  Listing_engine engine(host, services.Services());

  long long took = 0;
  int lines = 0;
  const auto start = Clock::now();
  // Queued now, handled by the first turn of the listing window's own event loop.
  QTimer::singleShot(0, &listing_window, [&] {
    took = Nanoseconds_since(start);
    lines = listing_window.Text_area()->Line_count();
    listing_window.accept();
  });
  Run_and_finish(engine, host, options);
  std::printf("%lld %d\n", took, lines);
  return 0;
}

// The icon theme of a GNOME desktop, found where the desktop finds it. The offscreen platform
// names no theme, and a look-up there costs nothing; on a desktop each name that the theme
// lacks costs some two thousand failed file look-ups.
void Use_desktop_icon_theme() {
  QStringList search_paths;
  const QByteArray data_dirs = qgetenv("XDG_DATA_DIRS");
  for (const QByteArray& dir :
       (data_dirs.isEmpty() ? "/usr/local/share:/usr/share" : data_dirs).split(':')) {
    search_paths << QFile::decodeName(dir) + QStringLiteral("/icons");
  }
  QIcon::setThemeSearchPaths(search_paths);
  QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// The longest time that the windows' thread goes without a turn of its event loop, in which
// the program answers nothing and the keys typed wait: a thread of its own asks the loop for a
// turn every 20 ms and notes how long each answer took, in processor time of the windows'
// thread (what the wait would be on an idle machine) and on the clock.
class Stall_meter {
 public:
  ~Stall_meter() {
    stopping_ = true;
    if (asker_.joinable()) asker_.join();
  }
  // Called on the windows' thread.
  void Start() {
    pthread_getcpuclockid(pthread_self(), &windows_thread_clock_);
    asker_ = std::thread([this] {
      while (!stopping_) {
        const auto asked = Clock::now();
        const long long asked_cpu = Cpu_ns(windows_thread_clock_);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, asked, asked_cpu] {
              longest_ = std::max(longest_.load(), Nanoseconds_since(asked));
              longest_cpu_ =
                  std::max(longest_cpu_.load(), Cpu_ns(CLOCK_THREAD_CPUTIME_ID) - asked_cpu);
            },
            Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  long long Longest_ns() const { return longest_; }
  long long Longest_cpu_ns() const { return longest_cpu_; }

 private:
  static long long Cpu_ns(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  }

  clockid_t windows_thread_clock_{};
  std::thread asker_;
  std::atomic<bool> stopping_ = false;
  std::atomic<long long> longest_ = 0;
  std::atomic<long long> longest_cpu_ = 0;
};

// The save dialog as the search button opens it, on the folder selected in the tree (the
// process's current folder), until the dialog's file model has read the whole folder and the
// dialog has handled what came of it: its list laid out and painted, each file with its icon.
// save-dialog prints the nanoseconds that took, save-dialog-stall the longest time meanwhile
// that the dialog could not answer the user (in the windows' thread's processor time, then on
// the clock); then the rows shown.
int Run_save_dialog(bool stall, const char* folder, int argc, char** argv) {
  QApplication application(argc, argv);
  Use_desktop_icon_theme();
  if (::chdir(folder) != 0) {
    std::perror(folder);
    return 1;
  }
  Save_dialog save_dialog;
  Stall_meter stalls;
  long long took = 0;
  int rows = 0;
  const auto start = Clock::now();
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* model = dialog != nullptr ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (model == nullptr) {
      std::fprintf(stderr, "save-dialog: no file dialog\n");
      std::exit(1);
    }
    if (stall) stalls.Start();
    QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                     [&, dialog, model](const QString& loaded) {
                       if (loaded != QDir::currentPath()) return;
                       // A few turns of the event loop: the layout and painting that the last
                       // rows asked for.
                       Turns_then(3, [&, dialog, model] {
                         took = Nanoseconds_since(start);
                         rows = model->rowCount(model->index(QDir::currentPath()));
                         dialog->reject();
                       });
                     });
  });
  save_dialog.Execute(nullptr, QStringLiteral(".txt"), QStringLiteral("*.txt"));
  if (stall) {
    std::printf("%lld %lld %d\n", stalls.Longest_cpu_ns(), stalls.Longest_ns(), rows);
  } else {
    std::printf("%lld %d\n", took, rows);
  }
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
  if (std::strncmp(argv[1], "save-dialog", 11) == 0) {
    return sorvane::bench::Run_save_dialog(std::strcmp(argv[1], "save-dialog-stall") == 0, argv[2],
                                           argc, argv);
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
