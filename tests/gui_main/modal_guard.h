#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace sorvane::testing {

// The window tests' one watch over modal windows, installed by their main() for the whole
// program. A test that expects a modal window says so first (When_modal_shown), and the guard
// hands it the window as soon as it is shown. Any other modal window is found at once: its text
// is recorded, it is closed, and the running test fails with that text, so that no test ever
// waits for a person. An expected window that was not shown by the end of its test fails the
// test too.
class Modal_guard final : public QObject {
 public:
  // A modal window that a test waits for, and what the test does with it.
  struct Expectation {
    const char* window_kind;               // the class expected, for the failure's text
    std::function<bool(QWidget*)> is_it;   // whether a window shown is the one expected
    std::function<void(QWidget*)> answer;  // acts on it: answers, closes
  };

  // Watches the application's windows and the tests of GoogleTest; the application exists.
  Modal_guard();
  ~Modal_guard() override;
  Modal_guard(const Modal_guard&) = delete;
  Modal_guard& operator=(const Modal_guard&) = delete;

  // The guard of this test program, nullptr when its main() installed none.
  static Modal_guard* Installed();

  void Expect(Expectation expectation);

  // The texts of the unexpected modal windows closed since the running test began.
  const QStringList& Unexpected_texts() const { return unexpected_texts_; }

  // Fails the running test once for each expected window that was not shown, and forgets them.
  void Check_expectations_met();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Test_listener;

  void Take(QWidget* window);
  void Start_test();

  std::vector<Expectation> expected_;
  QStringList unexpected_texts_;
  std::unique_ptr<Test_listener> listener_;
};

}  // namespace sorvane::testing
