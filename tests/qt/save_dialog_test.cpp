#include "qt/save_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTest>
#include <cerrno>
#include <map>
#include <string>

#include "qt/modal_answer.h"
#include "qt/name_only_icon_provider.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

QFileInfo Info(const std::filesystem::path& path) {
  return QFileInfo(QString::fromStdString(path.string()));
}

TEST(Name_only_icon_provider, TellsTypesByNamesNeverByContents) {
  Temp_folder folder;
  const auto pdf_without_name = folder.Write_file("sans-extension", "%PDF-1.4\n%\xe2\xe3\n");
  const auto text = folder.Write_file("liste.txt", "%PDF-1.4\n");
  const auto sub_folder = folder.Make_folder("dossier");
  const QMimeDatabase mime_types;
  // Its content alone would tell Qt that the first file is a PDF.
  ASSERT_EQ(mime_types.mimeTypeForFile(Info(pdf_without_name)).name(), "application/pdf");

  const Name_only_icon_provider provider;
  EXPECT_EQ(provider.type(Info(pdf_without_name)),
            mime_types.mimeTypeForName("application/octet-stream").comment());
  EXPECT_EQ(provider.type(Info(text)), mime_types.mimeTypeForName("text/plain").comment());
  EXPECT_EQ(provider.type(Info(sub_folder)), "Folder");
  EXPECT_FALSE(provider.icon(Info(pdf_without_name)).isNull());
  EXPECT_FALSE(provider.icon(Info(sub_folder)).isNull());
}

// Each type's icon is looked up in the theme once, whatever the number of files: a look-up of
// a name the theme lacks costs thousands of failed file look-ups, and Qt keeps no note of it.
TEST(Name_only_icon_provider, LooksEachTypesIconUpInTheThemeOnce) {
  QStringList looked_up;
  const QIcon text_icon = QFileIconProvider().icon(QAbstractFileIconProvider::Network);
  // The theme knows the text file's own icon only.
  const Name_only_icon_provider provider([&](const QString& name) {
    looked_up << name;
    return name == "text-plain" ? text_icon : QIcon();
  });
  const char* const extensions[] = {".mp3", ".txt", ".jpg"};
  std::map<std::string, qint64> icon_of_extension;
  for (int i = 0; i < 10000; ++i) {
    const char* extension = extensions[i % 3];
    const QIcon icon = provider.icon(
        QFileInfo("/nulle/part/fichier " + QString::number(i) + QString::fromLatin1(extension)));
    ASSERT_FALSE(icon.isNull());
    const qint64 first = icon_of_extension.try_emplace(extension, icon.cacheKey()).first->second;
    ASSERT_EQ(icon.cacheKey(), first) << "file " << i;
  }
  EXPECT_EQ(icon_of_extension[".txt"], text_icon.cacheKey());
  EXPECT_NE(icon_of_extension[".mp3"], text_icon.cacheKey());
  // The type's own name, then its generic one where the theme lacks the first.
  EXPECT_EQ(looked_up, (QStringList{"audio-mpeg", "audio-x-generic", "text-plain", "image-jpeg",
                                    "image-x-generic"}));
}

// A FIFO that someone opens for reading waits for a writer for ever, as /proc/kmsg waits for
// the kernel: the dialog takes in a folder that holds one without opening it.
TEST(Save_dialog, TakesInAFolderWithAFifoWithoutOpeningIt) {
  Temp_folder folder;
  const auto fifo = folder.Path() / "tube";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto text_file = folder.Write_file("ancienne liste.txt");
  const QString saved = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(folder.Directory()));

  bool listed = false;
  bool opened_by_the_dialog = true;
  When_modal_shown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_NE(dynamic_cast<const Name_only_icon_provider*>(dialog->iconProvider()), nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model != nullptr) {
      // The dialog shows no FIFO, but it takes the folder's entries, the FIFO's among them,
      // in one batch: once the text file has its type, the FIFO had its turn.
      const QModelIndex text = model->index(QString::fromStdString(text_file.string()));
      listed = QTest::qWaitFor([&] { return !model->type(text).isEmpty(); }, 10000);
    }
    // A writer can open a FIFO without waiting only while a reader holds it open.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    opened_by_the_dialog = writer >= 0 || errno != ENXIO;
    if (writer >= 0) ::close(writer);
    dialog->reject();
  });
  Save_dialog dialog;
  EXPECT_EQ(dialog.Execute(nullptr, ".txt", "*.txt"), std::nullopt);
  QDir::setCurrent(saved);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(opened_by_the_dialog);
}

}  // namespace
}  // namespace sorvane::testing
