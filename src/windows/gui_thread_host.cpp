/*
 * Forwards a worker thread's calls to the host on the windows' thread, one at a time. Each method
 * wraps its call in a lambda for On_gui_thread, which queues it there and blocks until it has run,
 * then returns its result or rethrows its exception. The windows' thread must therefore keep
 * processing events, or the caller waits forever. Because the caller is blocked, views and locals
 * captured by reference stay valid.
 */
#include "windows/gui_thread_host.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <exception>
#include <type_traits>
#include <utility>

namespace sorvane {

template <typename Call>
auto Gui_thread_host::On_gui_thread(Call call) {
  using Result = std::invoke_result_t<Call>;
  // A blocking queued call to one's own thread would deadlock, so this case calls directly.
  if (QThread::currentThread() == gui_object_.thread()) return call();
  std::exception_ptr failure;
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(
        &gui_object_,
        [&] {
          try {
            call();
          } catch (...) {
            // An exception must not escape into Qt's event handling, so it is carried back and
            // rethrown on the calling thread.
            failure = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
  } else {
    // The optional lets a result type without a default constructor be filled in later; past the
    // rethrow it holds a value.
    std::optional<Result> result;
    QMetaObject::invokeMethod(
        &gui_object_,
        [&] {
          try {
            result.emplace(call());
          } catch (...) {
            failure = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

std::optional<std::string> Gui_thread_host::Ask_listing_file_name(std::string_view default_ext,
                                                                  std::string_view filter) {
  return On_gui_thread([&] { return host_.Ask_listing_file_name(default_ext, filter); });
}

void Gui_thread_host::Clear_listing_lines() {
  On_gui_thread([&] { host_.Clear_listing_lines(); });
}

void Gui_thread_host::Add_listing_line(std::string_view line) {
  On_gui_thread([&] { host_.Add_listing_line(line); });
}

void Gui_thread_host::Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
  On_gui_thread([&] { host_.Add_listing_lines(std::move(lines)); });
}

void Gui_thread_host::Show_listing_lines_modally() {
  On_gui_thread([&] { host_.Show_listing_lines_modally(); });
}

bool Gui_thread_host::Ask_yes_no(std::string_view title, std::string_view question) {
  return On_gui_thread([&] { return host_.Ask_yes_no(title, question); });
}

void Gui_thread_host::Repaint_main_window_now() {
  On_gui_thread([&] { host_.Repaint_main_window_now(); });
}

void Gui_thread_host::Show_progress(int maximum) {
  On_gui_thread([&] { host_.Show_progress(maximum); });
}

void Gui_thread_host::Step_progress() {
  On_gui_thread([&] { host_.Step_progress(); });
}

void Gui_thread_host::Hide_progress() {
  On_gui_thread([&] { host_.Hide_progress(); });
}

}  // namespace sorvane
