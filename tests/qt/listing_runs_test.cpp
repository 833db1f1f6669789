// Runs started from the main window's search button, through the real save dialog, error box
// and listing window, answered by the test as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "listing/listing_error.h"
#include "qt/error_report.h"
#include "qt/main_window_fixture.h"
#include "qt/modal_answer.h"
#include "support/posix/faulty_system_calls.h"

namespace sorvane::testing {
namespace {

// Starting value of the proposed name. If no dialog opens, it comes back unchanged, so a run
// without a dialog can't be mistaken for a dialog that proposed an empty name.
constexpr const char* Dialog_unanswered = "<no dialog>";

// Base of the run tests. The data folder holds files of two, one and zero bytes, and listings go
// to `out`, a separate folder, so a saved file never turns up among the files being listed.
class Listing_run : public Main_window_test {
 protected:
  Listing_run() {
    data.Write_file("b.txt", "bb");
    data.Write_file("A.txt", "a");
    // None of the expected listings or totals below includes this file.
    data.Write_file(".hidden", "");
    Select_folder(data.Path());
  }

  // Presses the search button and types `name` into the save dialog, or cancels it when
  // `name` is empty. Returns what the dialog proposed when it opened.
  QString Run_saving_as(const QString& name) {
    QString proposed = Dialog_unanswered;
    // The answer is set up before the click because the click returns only after the dialog has
    // closed. The lambda can therefore hold the locals by reference, and `proposed` is filled in
    // by the time it is returned.
    When_modal_shown<QFileDialog>([&](QFileDialog* dialog) {
      last_suffix = dialog->defaultSuffix();
      last_filters = dialog->nameFilters();
      last_options_ok = dialog->testOption(QFileDialog::DontUseNativeDialog) &&
                        dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                        dialog->acceptMode() == QFileDialog::AcceptSave;
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      // Read before the name is typed, so that it holds the dialog's own proposal and not the
      // test's text.
      proposed = dialog->selectedFiles().value(0);
      if (name.isEmpty()) {
        dialog->reject();
        return;
      }
      edit->setText(name);
      QTest::keyClick(edit, Qt::Key_Return);
      // Return hides a dialog that accepts the name. One still visible would keep the click
      // waiting in its modal loop, so it is rejected and the test fails instead of hanging.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog did not take " << name.toStdString();
        dialog->reject();
      }
    });
    Click("run_button");
    return proposed;
  }

  Temp_folder out;
  QString last_suffix;
  QStringList last_filters;
  bool last_options_ok = false;
};

struct File_kind_case {
  const char* radio;
  const char* typed;  // a name without extension: the kind's own is added
  const char* saved;
  const char* suffix;
  const char* filter;
  // A plain function pointer, which the lambdas convert to because they capture nothing. The
  // directory is passed in, as the temporary folder's path is known only at run time.
  std::string (*expected)(const std::string& directory);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// File_kind_case. Failures then name the saved file instead of dumping the struct's bytes.
void PrintTo(const File_kind_case& kind, std::ostream* out) {
  *out << kind.saved;
}

class File_listing_run : public Listing_run,
                         public ::testing::WithParamInterface<File_kind_case> {};

TEST_P(File_listing_run, Writes_the_file_named_in_the_save_dialog) {
  const auto& kind = GetParam();
  Click(kind.radio);
  // The typed name has no extension. With the html kind, "liste" goes through the default suffix
  // "html" and has to end up on disk as "liste.html", although the filter shown is "*.htm".
  Run_saving_as(QString::fromStdString((out.Path() / kind.typed).string()));
  EXPECT_EQ(last_suffix, kind.suffix);
  EXPECT_EQ(last_filters, QStringList{kind.filter});
  EXPECT_TRUE(last_options_ok);
  EXPECT_EQ(Read_file(out.Path() / kind.saved), kind.expected(data.Directory()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, File_listing_run,
    ::testing::Values(
        File_kind_case{"text_kind_button", "liste", "liste.txt", "txt", "*.txt",
                       [](const std::string&) { return std::string("A.txt\r\nb.txt\r\n"); }},
        File_kind_case{"html_kind_button", "liste", "liste.html", "html", "*.htm",
                       [](const std::string& directory) {
                         // The html listing begins with the three bytes of the UTF-8 byte order
                         // mark. The slash after them isn't a hex digit, so it ends the last
                         // escape.
                         return "\xEF\xBB\xBF//Le répertoire qui est énuméré : " + directory +
                                "<br>\r\n//Avec le masque des caractères jokers suivant : "
                                "*.*<br>\r\nA.txt<br>\r\nb.txt<br>\r\n";
                       }}));

TEST_F(Listing_run, Cancelling_the_save_dialog_writes_and_shows_nothing) {
  Run_saving_as({});
  EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
  EXPECT_FALSE(listing_window->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Listing_run, The_next_dialog_proposes_the_last_full_path_whatever_the_kind) {
  const QString first = QString::fromStdString((out.Path() / "first.txt").string());
  Run_saving_as(first);
  Click("html_kind_button");
  // The html kind is now selected, yet the dialog must still propose "first.txt" and not a name
  // with the new kind's suffix. The saved file then starts with the html heading under its .txt
  // name.
  EXPECT_EQ(Run_saving_as(first), first);
  // The name proposed again is replaced without a question.
  EXPECT_EQ(Read_file(out.Path() / "first.txt").substr(0, 5), "\xEF\xBB\xBF//");
}

TEST_F(Listing_run, Ordered_box_keeps_its_effect_while_hidden) {
  Click("html_kind_button");
  // Polls while events are processed, because the box may appear some time after the kind is
  // clicked, and it must be on screen before it can be clicked.
  QTRY_VERIFY_WITH_TIMEOUT(Find("ordered_box")->isVisible(), 5000);
  Click("ordered_box");
  Click("text_kind_button");
  QTRY_VERIFY_WITH_TIMEOUT(Find("ordered_box")->isHidden(), 5000);
  EXPECT_TRUE(Find<QCheckBox>("ordered_box")->isChecked());
  Run_saving_as(QString::fromStdString((out.Path() / "tabs.txt").string()));
  // The tab before each name is the effect of the ordered box, which is still checked though the
  // text kind hides it.
  EXPECT_EQ(Read_file(out.Path() / "tabs.txt"), "\tA.txt\r\n\tb.txt\r\n");
}

TEST_F(Listing_run, A_failing_file_shows_the_error_box_and_the_next_run_works) {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Two answers are waiting at once here, this one for the error box and the one from
  // Run_saving_as for the save dialog. Each is tied to its own dialog type, and the save dialog
  // comes first.
  When_modal_shown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  Run_saving_as(QString::fromStdString((out.Path() / "missing" / "liste.txt").string()));
  EXPECT_EQ(title, Application_title());
  EXPECT_EQ(text, QString::fromStdString(Default_error_report_text(2)));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // No answer for an error box is set up this time, since the second run has to finish without
  // one.
  Run_saving_as(QString::fromStdString((out.Path() / "liste.txt").string()));
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"), "A.txt\r\nb.txt\r\n");
}

// Presses the search button, saving over an earlier listing, and gives the error box's text.
class Failing_run : public Listing_run {
 protected:
  Failing_run() { out.Write_file("liste.txt", "earlier\r\n"); }
  QString Error_text_of_run() {
    // Stays in place when no box appears, so the comparison in the calling test fails with
    // readable text.
    QString text = "<no error box>";
    When_modal_shown<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Run_saving_as(QString::fromStdString((out.Path() / "liste.txt").string()));
    return text;
  }
};

TEST_F(Failing_run, A_folder_that_is_gone_shows_the_error_box_and_keeps_the_earlier_file) {
  std::filesystem::remove_all(data.Path());
  EXPECT_EQ(Error_text_of_run(), "Fichier introuvable.");
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"), "earlier\r\n");
}

TEST_F(Failing_run, A_full_disk_shows_the_error_box_and_keeps_the_earlier_file) {
  Faulty_system_calls full({Call::Write, ENOSPC});
  services.calls = full.Calls();
  EXPECT_EQ(Error_text_of_run(), "Disque plein.");
  services.calls = Real_system_calls();
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"), "earlier\r\n");
  // The earlier listing must be the only entry, so a failed run may not leave a partly written
  // file beside it. The empty braces make the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Path()), {}), 1);
}

TEST_F(Failing_run,
       An_unreadable_sub_folder_is_named_in_the_error_box_after_the_others_are_listed) {
  data.Write_file("one/a.txt");
  data.Write_file("two/b.txt");
  const std::string two = data.Directory() + "/two";
  // A sub-folder is opened by its name from its parent's descriptor.
  Faulty_system_calls refused({Call::Open_at, EACCES, 0, "two"});
  services.calls = refused.Calls();
  Click("sub_folders_box");
  EXPECT_EQ(Error_text_of_run(),
            QString::fromStdString("Dossiers illisibles : " + two + " (Accès au fichier refusé.)"));
  services.calls = Real_system_calls();
  // The heading of the refused folder is still written, with no names under it, and the listing is
  // saved despite the error. The top folder's own A.txt and b.txt don't appear.
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"),
            "A partir du répertoire : " + data.Directory() + "\r\nNom du disque : " +
                data.Directory() + "/one\r\na.txt\r\nNom du disque : " + two + "\r\n");
  EXPECT_TRUE(services.associations.looked_up.empty()) << "a failed run is not offered";
}

// A folder that opens slowly, as on a share that takes its time to answer.
std::atomic<bool> opening_slowly{false};
// Stands in for the open_at system call through a plain function pointer, which can't capture, so
// the flag it shares with Paint_counter is global. The flag is up only during the sleep, not
// during the real opening.
int Slow_open_at(int folder, const char* name, int flags, mode_t mode) {
  opening_slowly = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  opening_slowly = false;
  return Real_system_calls().open_at(folder, name, flags, mode);
}

// Counts the paint events that a widget is served while a slow opening is under way.
class Paint_counter : public QObject {
 public:
  int during_slow_opening = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && opening_slowly) ++during_slow_opening;
    // False lets the event go on to the widget, so counting doesn't stop the painting.
    return false;
  }
};

TEST_F(Listing_run, The_window_repaints_while_a_run_waits_on_a_slow_share) {
  Click("string_list_kind_button");
  Find<QLineEdit>("mask_box")->setText("*.none");  // no listing window at the end
  Paint_counter paints;
  window.installEventFilter(&paints);
  services.calls.open_at = &Slow_open_at;
  // The desktop asks the window to paint itself again while the run is waiting.
  QTimer::singleShot(200, &window, [&] { window.update(); });
  Click("run_button");
  services.calls = Real_system_calls();
  window.removeEventFilter(&paints);
  // A sleep on the GUI thread would hold back both the timer and the paint event, leaving the
  // count at zero. The flag is atomic because another thread sets it.
  EXPECT_GT(paints.during_slow_opening, 0);
  EXPECT_FALSE(opening_slowly);
}

TEST_F(Listing_run, String_list_fills_the_listing_window_which_keeps_its_lines) {
  Click("string_list_kind_button");
  Click("size_box");
  QString shown;
  bool modal = false;
  When_modal_shown<Listing_window>([&](Listing_window* listing) {
    shown = listing->Text_area()->toPlainText();
    modal = listing->isModal();
    listing->close();
  });
  Click("run_button");
  // The sizes 1 and 2 add up to the total of 3. The lines are joined by a bare newline here,
  // unlike the CRLF of the saved files.
  const QString expected = "A.txt Taille=1 Octet(s)\nb.txt Taille=2 Octet(s)\n" +
                           QString::fromUtf8("Nombre de fichier du répertoire ") +
                           QString::fromStdString(data.Directory()) +
                           QString::fromUtf8(" est égal à 2 Avec une taille total = 3 Octet(s)");
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(modal);
  EXPECT_FALSE(listing_window->isVisible());
  EXPECT_EQ(listing_window->Text_area()->toPlainText(), expected);
  EXPECT_EQ(window.Engine().Total_size().Text(), "3");
  EXPECT_TRUE(Find<QRadioButton>("string_list_kind_button")->isChecked());
  QTRY_VERIFY_WITH_TIMEOUT(Find("size_box")->isVisible() && Find("date_box")->isVisible(), 5000);
}

TEST_F(Listing_run, A_string_list_that_finds_nothing_clears_the_lines_and_shows_nothing) {
  Click("string_list_kind_button");
  auto* edit = Find<QLineEdit>("mask_box");
  edit->setText("*.none");
  // No answer is set up for a listing window, so one that opened would keep this click from
  // returning.
  Click("run_button");
  EXPECT_FALSE(listing_window->isVisible());
  EXPECT_EQ(listing_window->Text_area()->toPlainText(), "");
}

}  // namespace
}  // namespace sorvane::testing
