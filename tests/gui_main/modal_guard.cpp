/*
 * Catches modal windows as the application shows them and either hands them to the test that
 * expects them or closes them with a failure. An event filter on the application sees the Show
 * event and a zero timer puts off the handling, which Take() does by searching the expectations. A
 * GoogleTest listener empties the lists when a test starts and reports unmet expectations when it
 * ends.
 */
#include "gui_main/modal_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace sorvane::testing {

namespace {

Modal_guard* installed_guard = nullptr;

// What the window says: a message box's text, else its title and the texts of its labels.
QString Text_of(QWidget* window) {
  if (auto* box = qobject_cast<QMessageBox*>(window)) {
    return box->informativeText().isEmpty() ? box->text()
                                            : box->text() + '\n' + box->informativeText();
  }
  QStringList texts{window->windowTitle()};
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
  }
  return texts.join(QStringLiteral(" | "));
}

void Close(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    // reject() ends a dialog's exec() with a refusal, so the test's code goes on as if the user
    // had cancelled.
    dialog->reject();
  } else {
    window->close();
  }
}

}  // namespace

class Modal_guard::Test_listener final : public ::testing::EmptyTestEventListener {
 public:
  explicit Test_listener(Modal_guard& guard) : guard_(guard) {}
  void OnTestStart(const ::testing::TestInfo&) override { guard_.Start_test(); }
  // Called while the test's result still takes failures, before the printers see it.
  void OnTestEnd(const ::testing::TestInfo&) override { guard_.Check_expectations_met(); }

 private:
  Modal_guard& guard_;
};

// GoogleTest sends end events to its listeners in reverse order, so this one, appended after the
// default printer, hears them first.
Modal_guard::Modal_guard() : listener_(std::make_unique<Test_listener>(*this)) {
  QApplication::instance()->installEventFilter(this);
  ::testing::UnitTest::GetInstance()->listeners().Append(listener_.get());
  installed_guard = this;
}

// Append() gave the listener to GoogleTest, which deletes those it still holds; Release() takes it
// back, leaving listener_ as its one owner.
Modal_guard::~Modal_guard() {
  installed_guard = nullptr;
  ::testing::UnitTest::GetInstance()->listeners().Release(listener_.get());
}

Modal_guard* Modal_guard::Installed() {
  return installed_guard;
}

void Modal_guard::Expect(Expectation expectation) {
  expected_.push_back(std::move(expectation));
}

void Modal_guard::Start_test() {
  expected_.clear();
  unexpected_texts_.clear();
}

void Modal_guard::Check_expectations_met() {
  for (const Expectation& expectation : expected_) {
    ADD_FAILURE() << "the expected modal " << expectation.window_kind << " was not shown";
  }
  // Forgotten once reported, so a test that calls this itself does not fail again at its end.
  expected_.clear();
}

bool Modal_guard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->isModal()) {
      // Taken once the window's own event loop runs: exec() shows it first, then waits.
      QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] {
        if (window != nullptr) Take(window);
      });
    }
  }
  // The event is only observed: returning true would keep it from the window.
  return false;
}

void Modal_guard::Take(QWidget* window) {
  // The window may have been closed between its Show event and the timer; an expectation for it
  // then stays unmet.
  if (!window->isVisible() || !window->isModal()) return;
  for (auto it = expected_.begin(); it != expected_.end(); ++it) {
    if (!it->is_it(window)) continue;
    // Moved out and erased before the answer runs, because the answer may show another modal
    // window or add an expectation, and either can change expected_ and invalidate the iterator.
    const Expectation expectation = std::move(*it);
    expected_.erase(it);
    // The answer may destroy the window; the QPointer then turns null and the checks below are
    // skipped.
    const QPointer<QWidget> answered(window);
    expectation.answer(window);
    if (answered != nullptr && answered->isVisible() && answered->isModal()) {
      ADD_FAILURE() << "the test left the modal " << expectation.window_kind
                    << " open: " << Text_of(answered).toStdString();
      Close(answered);
    }
    return;
  }
  const QString text = Text_of(window);
  unexpected_texts_ << text;
  ADD_FAILURE() << "an unexpected modal " << window->metaObject()->className()
                << " was shown and closed: " << text.toStdString();
  Close(window);
}

}  // namespace sorvane::testing
