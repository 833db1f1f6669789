#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sorvane::testing {

// The Win32 window tests' watch over modal windows, installed by their main() for the whole
// program. A thread of its own looks for them every few milliseconds: any shown top-level
// dialog box of the process (a message box, a common dialog), or any window shown over a
// disabled owner, is closed at once and its text recorded, and the running test fails with
// that text when it ends, so that no test ever waits for a person. The windows' own dialogs
// are answered through their seam (Modal_dialogs), never here.
class Modal_watch {
 public:
  Modal_watch();
  ~Modal_watch();
  Modal_watch(const Modal_watch&) = delete;
  Modal_watch& operator=(const Modal_watch&) = delete;

  // The watch of this test program, nullptr when its main() installed none.
  static Modal_watch* Installed();

  // The texts of the windows closed since the running test began, which no longer fail it: for
  // the watch's own tests.
  std::vector<std::string> Take_closed_texts();

  // A window that a test shows modally on purpose, and closes itself, is left alone while it is
  // expected.
  void Expect(HWND window);
  void Stop_expecting(HWND window);

 private:
  class Test_listener;

  void Watch();
  void Close_modal_windows();
  void Start_test();
  void Fail_for_closed_windows();

  std::mutex mutex_;
  std::vector<std::string> closed_texts_;
  std::set<HWND> closing_;
  std::set<HWND> expected_;
  std::atomic<bool> stopping_ = false;
  std::unique_ptr<Test_listener> listener_;
  std::thread watcher_;
};

// Expects `window` to be shown modally for the scope's life, with the watch installed.
class Expected_modal_window {
 public:
  explicit Expected_modal_window(HWND window) : window_(window) {
    if (Modal_watch* watch = Modal_watch::Installed()) watch->Expect(window_);
  }
  ~Expected_modal_window() {
    if (Modal_watch* watch = Modal_watch::Installed()) watch->Stop_expecting(window_);
  }
  Expected_modal_window(const Expected_modal_window&) = delete;
  Expected_modal_window& operator=(const Expected_modal_window&) = delete;

 private:
  HWND window_;
};

}  // namespace sorvane::testing
