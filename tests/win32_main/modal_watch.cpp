/*
 * Keeps a test run from hanging on a modal window. A background thread looks for such windows of
 * this process about every 20 milliseconds, records what they say and asks them to close. A test
 * listener clears the record as a test starts and adds a failure at its end for each text still
 * there. A test that means to raise a box therefore takes the texts itself, or announces the
 * window with `Expect`. The sets and the record are shared between threads under `mutex_`.
 */
#include "win32_main/modal_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "platform/windows/wide_text.h"

namespace sorvane::testing {

namespace {

// Set only while a watch exists; null before and after.
Modal_watch* installed_watch = nullptr;

std::wstring Text_of_window(HWND window) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return text;
}

std::wstring Class_of_window(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

// Only visible windows of this process count. `#32770` is the system's dialog class, which message
// boxes use, so a box without an owner is caught too. Any other window counts as modal when its
// owner is disabled.
bool Is_modal(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window)) return false;
  if (Class_of_window(window) == L"#32770") return true;
  HWND owner = ::GetWindow(window, GW_OWNER);
  return owner != nullptr && !::IsWindowEnabled(owner);
}

// What the window says: its title and the texts of its static controls.
std::string Text_of_modal(HWND window) {
  std::wstring text = Text_of_window(window);
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM gathered) -> BOOL {
        if (Class_of_window(child) == L"Static") {
          const std::wstring child_text = Text_of_window(child);
          if (!child_text.empty())
            *reinterpret_cast<std::wstring*>(gathered) += L" | " + child_text;
        }
        // Returning TRUE goes on to the next child; FALSE would end the listing early.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return Utf8(text);
}

}  // namespace

class Modal_watch::Test_listener final : public ::testing::EmptyTestEventListener {
 public:
  explicit Test_listener(Modal_watch& watch) : watch_(watch) {}
  void OnTestStart(const ::testing::TestInfo&) override { watch_.Start_test(); }
  // Called while the test's result still takes failures, before the printers see it.
  void OnTestEnd(const ::testing::TestInfo&) override { watch_.Fail_for_closed_windows(); }

 private:
  Modal_watch& watch_;
};

Modal_watch::Modal_watch() : listener_(std::make_unique<Test_listener>(*this)) {
  ::testing::UnitTest::GetInstance()->listeners().Append(listener_.get());
  // Set before the thread starts, so the watch is in place by its first sweep.
  installed_watch = this;
  watcher_ = std::thread([this] { Watch(); });
}

Modal_watch::~Modal_watch() {
  // The flag must come before the join, or the thread would never end. The listener is then
  // released from the test framework, which would otherwise delete what `listener_` owns.
  stopping_ = true;
  watcher_.join();
  installed_watch = nullptr;
  ::testing::UnitTest::GetInstance()->listeners().Release(listener_.get());
}

Modal_watch* Modal_watch::Installed() {
  return installed_watch;
}

void Modal_watch::Watch() {
  while (!stopping_) {
    Close_modal_windows();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Modal_watch::Close_modal_windows() {
  std::vector<HWND> found;
  ::EnumWindows(
      [](HWND window, LPARAM gathered) -> BOOL {
        if (Is_modal(window)) reinterpret_cast<std::vector<HWND>*>(gathered)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  const std::lock_guard lock(mutex_);
  // Forgets destroyed windows, because the system can give their handles to new ones, which would
  // then be passed over.
  std::erase_if(closing_, [](HWND window) { return !::IsWindow(window); });
  for (HWND window : found) {
    // A window may outlast several sweeps before it closes. `insert` fails for one already seen,
    // so it is recorded and asked to close only once.
    if (expected_.contains(window) || !closing_.insert(window).second) continue;
    closed_texts_.push_back(Text_of_modal(window));
    // A dialog box takes Cancel as Escape; any other window is closed.
    if (Class_of_window(window) == L"#32770") {
      ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    } else {
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }
}

std::vector<std::string> Modal_watch::Take_closed_texts() {
  const std::lock_guard lock(mutex_);
  // Leaves the record empty, so texts a test has taken no longer fail it at its end.
  return std::exchange(closed_texts_, {});
}

void Modal_watch::Expect(HWND window) {
  const std::lock_guard lock(mutex_);
  expected_.insert(window);
}

void Modal_watch::Stop_expecting(HWND window) {
  const std::lock_guard lock(mutex_);
  expected_.erase(window);
}

void Modal_watch::Start_test() {
  const std::lock_guard lock(mutex_);
  closed_texts_.clear();
}

void Modal_watch::Fail_for_closed_windows() {
  for (const std::string& text : Take_closed_texts()) {
    ADD_FAILURE() << "an unexpected modal window was shown and closed: " << text;
  }
}

}  // namespace sorvane::testing
