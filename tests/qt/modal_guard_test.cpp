// The guard that keeps every window test from waiting for a person: a modal window that the
// test did not ask for fails the test at once, with its text, and is closed.
#include "gui_main/modal_guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include "listing/listing_error.h"
#include "qt/error_report.h"
#include "qt/modal_answer.h"

namespace sorvane::testing {
namespace {

// GoogleTest's failure checks take no local variables: what the guard saw is read afterwards.
void Show_error_box() {
  Show_default_error_report(nullptr, Listing_error(2));
}

void Expect_a_file_dialog_and_show_an_error_box() {
  When_modal_shown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  Show_error_box();
}

void End_of_test() {
  Modal_guard::Installed()->Check_expectations_met();
}

TEST(Modal_guard, Closes_an_unexpected_box_at_once_and_fails_the_test_with_its_text) {
  EXPECT_NONFATAL_FAILURE(Show_error_box(),
                          "unexpected modal QMessageBox was shown and closed: "
                          "Fichier introuvable.");
  EXPECT_EQ(Modal_guard::Installed()->Unexpected_texts(), QStringList{"Fichier introuvable."});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Modal_guard, A_box_of_another_kind_than_expected_fails_and_so_does_the_missing_one) {
  EXPECT_NONFATAL_FAILURE(Expect_a_file_dialog_and_show_an_error_box(), "Fichier introuvable.");
  EXPECT_NONFATAL_FAILURE(End_of_test(), "the expected modal QFileDialog was not shown");
  End_of_test();  // reported once: a second report would fail this test
}

TEST(Modal_guard, Hands_the_expected_window_to_the_test_and_lets_it_answer) {
  QString text;
  When_modal_shown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  Show_error_box();
  EXPECT_EQ(text, "Fichier introuvable.");
  EXPECT_TRUE(Modal_guard::Installed()->Unexpected_texts().isEmpty());
}

void Leave_the_box_open() {
  When_modal_shown<QMessageBox>([](QMessageBox*) {});
  Show_error_box();
}

TEST(Modal_guard, An_answer_that_leaves_its_window_open_fails_and_the_window_is_closed) {
  EXPECT_NONFATAL_FAILURE(Leave_the_box_open(), "the test left the modal QMessageBox open");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace sorvane::testing
