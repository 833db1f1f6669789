/*
 * Wraps each host call in a lambda that runs at once on gui_object_'s thread, or else waits in
 * that thread's event queue.
 */
#include "qt/posting_host.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <string>
#include <utility>

namespace sorvane {

template <typename Call>
void Posting_host::Post(Call call) {
  if (QThread::currentThread() == gui_object_.thread()) {
    call();
    return;
  }
  // The queued lambdas capture this, so this object too must live until they have run.
  QMetaObject::invokeMethod(&gui_object_, std::move(call), Qt::QueuedConnection);
}

void Posting_host::Clear_listing_lines() {
  Post([this] { host_.Clear_listing_lines(); });
}

// The viewed text may be gone when a queued call runs, so the lambda owns a copy.
void Posting_host::Add_listing_line(std::string_view line) {
  Post([this, line = std::string(line)] { host_.Add_listing_line(line); });
}

void Posting_host::Add_listing_lines(std::shared_ptr<const Listing_lines> lines) {
  Post([this, lines = std::move(lines)]() mutable { host_.Add_listing_lines(std::move(lines)); });
}

void Posting_host::Show_progress(int maximum) {
  Post([this, maximum] { host_.Show_progress(maximum); });
}

void Posting_host::Step_progress() {
  Post([this] { host_.Step_progress(); });
}

void Posting_host::Hide_progress() {
  Post([this] { host_.Hide_progress(); });
}

}  // namespace sorvane
