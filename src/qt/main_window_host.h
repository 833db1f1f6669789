#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/listing_host.h"
#include "listing/listing_questions.h"

class QProgressBar;
class QWidget;

namespace sorvane {

class Save_dialog;
class Listing_window;

// What a run tells and asks of the screen, served by the main window's parts on the windows'
// thread: its save dialog, the listing window, a question box, its repaint and its progress bar.
class Main_window_host : public Listing_host, public Listing_questions {
 public:
  Main_window_host(QWidget& window, QProgressBar& progress_bar, Save_dialog& save_dialog);

  // The listing window is created after the main window, so it joins later.
  void Set_listing_window(Listing_window* listing_window) { listing_window_ = listing_window; }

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
  QWidget& window_;
  QProgressBar& progress_bar_;
  Save_dialog& save_dialog_;
  Listing_window* listing_window_ = nullptr;
};

}  // namespace sorvane
