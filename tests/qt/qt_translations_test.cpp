#include "qt/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "qt/main_window_host.h"
#include "qt/modal_answer.h"
#include "qt/name_only_icon_provider.h"
#include "qt/save_dialog.h"

namespace sorvane::testing {
namespace {

// Qt's translations of one language, for one test: other tests see Qt's English.
class Qt_language {
 public:
  explicit Qt_language(const char* locale)
      : translator_(Install_qt_translations(*QCoreApplication::instance(),
                                            QLocale(QString::fromLatin1(locale)))) {}
  ~Qt_language() {
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
  }
  bool Loaded() const { return translator_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> translator_;
};

// The texts of the question box's buttons, as the offer to open shows it.
QStringList Question_buttons() {
  QWidget window;
  QProgressBar progress(&window);
  Save_dialog dialog;
  Main_window_host host(window, progress, dialog);
  QStringList texts;
  When_modal_shown<QMessageBox>([&](QMessageBox* box) {
    texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
    box->reject();
  });
  host.Ask_yes_no("Sorvane", "Voulez-vous ouvrir ce fichier ?");
  return texts;
}

// The type that the save dialog gives a folder.
QString Folder_type() {
  return Name_only_icon_provider().type(QFileInfo(QDir::tempPath()));
}

QString Save_button_text() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  return buttons != nullptr ? buttons->button(QDialogButtonBox::Save)->text() : QString();
}

TEST(Qt_translations, QtsOwnTextsSpeakTheUsersLanguage) {
  const struct {
    const char* locale;
    QStringList question_buttons;
    QString save;
    QString folder;
  } cases[] = {
      {"fr_FR", {"&Oui", "&Non"}, "&Enregistrer", "Dossier"},
      {"fr_CA", {"&Oui", "&Non"}, "&Enregistrer", "Dossier"},
      // Qt's German has no name of its own for a folder in the file dialog.
      {"de_DE", {"&Ja", "&Nein"}, "S&peichern", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const Qt_language language(c.locale);
    ASSERT_TRUE(language.Loaded()) << "Qt's translations are missing (qt6-translations-l10n)";
    EXPECT_EQ(Question_buttons(), c.question_buttons);
    EXPECT_EQ(Save_button_text(), c.save);
    if (!c.folder.isEmpty()) {
      EXPECT_EQ(Folder_type(), c.folder);
    }
  }
  // Without translations Qt's English is back.
  EXPECT_EQ(Question_buttons(), (QStringList{"&Yes", "&No"}));
  EXPECT_EQ(Folder_type(), "Folder");
}

TEST(Qt_translations, ALanguageQtDoesNotSpeakLeavesItsEnglish) {
  const Qt_language language("br_FR");
  EXPECT_FALSE(language.Loaded());
  EXPECT_EQ(Question_buttons(), (QStringList{"&Yes", "&No"}));
}

}  // namespace
}  // namespace sorvane::testing
