#include "qt/mime_types_by_name.h"

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QString>

namespace sorvane::testing {
namespace {

// Each name after one of the same ending that the database tells apart from it: a type kept
// for the ending alone would give the later name the earlier one's type.
TEST(Mime_types_by_name, TellsEveryNameAsTheDatabaseDoesWhateverCameBefore) {
  const char* const names[] = {
      "notes.txt",    "README.txt",   "readme",         "Makefile",     "makefile.am",
      "liste.gz",     "liste.tar.gz", "ARCHIVE.TAR.GZ", "source.c",     "source.C",
      "notes.txt~",   "sauvegarde~",  "libz.so",        "libz.so.1",    "page.gz",
      "page.1",       "core",         "noyau",          ".bashrc",      "x.bashrc",
      "piste 01.mp3", "PISTE 02.MP3", "photo.jpeg",     "pochette.JPG", "sans extension",
      "meson.build",  "x.build",      "CMakeLists.txt", "liste.txt,v",  "100.vdr",
  };
  const QMimeDatabase database;
  const Mime_types_by_name by_name;
  for (const char* name : names) {
    const QString file_name = QString::fromUtf8(name);
    EXPECT_EQ(
        by_name.Of(file_name).name().toStdString(),
        database.mimeTypeForFile(file_name, QMimeDatabase::MatchExtension).name().toStdString())
        << name;
  }
}

}  // namespace
}  // namespace sorvane::testing
