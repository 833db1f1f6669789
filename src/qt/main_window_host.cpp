/*
 * Turns what a run or the presenter asks into calls on widgets: file name and yes/no questions,
 * lines for the listing window, repaints and progress. As it touches widgets directly, it must be
 * called on the windows' thread; the engine therefore reaches it through Posting_host. The calls
 * for the listing window do nothing until that window has been set.
 */
#include "qt/main_window_host.h"

#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "qt/listing_window.h"
#include "qt/save_dialog.h"

namespace sorvane {

namespace {
QString From_utf8(std::string_view text) {
  // The length is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

Main_window_host::Main_window_host(QWidget& window, QProgressBar& progress_bar,
                                   Save_dialog& save_dialog)
    : window_(window), progress_bar_(progress_bar), save_dialog_(save_dialog) {}

std::optional<std::string> Main_window_host::Ask_listing_file_name(std::string_view default_ext,
                                                                   std::string_view filter) {
  const auto chosen = save_dialog_.Execute(&window_, From_utf8(default_ext), From_utf8(filter));
  // No file chosen is told apart from a name by the empty optional.
  if (!chosen) return std::nullopt;
  return QFile::encodeName(*chosen).toStdString();
}

void Main_window_host::Clear_listing_lines() {
  if (listing_window_ != nullptr) listing_window_->Lines().Clear();
}

void Main_window_host::Add_listing_line(std::string_view line) {
  if (listing_window_ != nullptr) listing_window_->Lines().Add_line(line);
}

void Main_window_host::Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
  if (listing_window_ != nullptr) listing_window_->Lines().Add_lines(std::move(lines));
}

void Main_window_host::Show_listing_lines_modally() {
  if (listing_window_ != nullptr) listing_window_->Lines().Show_modally();
}

bool Main_window_host::Ask_yes_no(std::string_view title, std::string_view question) {
  QMessageBox box(QMessageBox::NoIcon, From_utf8(title), From_utf8(question),
                  QMessageBox::Yes | QMessageBox::No, &window_);
  // Enter answers Yes; Escape or closing the box counts as No, the only button with a rejecting
  // role.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

void Main_window_host::Repaint_main_window_now() {
  // Draws at once, where update() would wait for the event loop.
  window_.repaint();
}

void Main_window_host::Show_progress(int maximum) {
  // Qt reads an empty range as "busy" and animates it; an empty bar is what is meant here.
  progress_bar_.setRange(0, std::max(maximum, 1));
  // Clears what an earlier run left in the bar.
  progress_bar_.setValue(0);
  progress_bar_.show();
}

void Main_window_host::Step_progress() {
  // QProgressBar ignores a value outside its range: with a maximum of 3, a fourth step asks for 4
  // and the bar stays at 3.
  progress_bar_.setValue(progress_bar_.value() + 1);
  progress_bar_.repaint();
}

void Main_window_host::Hide_progress() {
  progress_bar_.hide();
}

}  // namespace sorvane
