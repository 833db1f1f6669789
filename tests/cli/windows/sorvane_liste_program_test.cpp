// The built sorvane-liste.exe as a script or a console runs it: its arguments in UTF-16, its
// standard output in bytes, its exit statuses.
#include <gtest/gtest.h>

#include <map>

#include "cli/cli_test_support.h"
#include "support/catalogue_reader.h"
#include "support/golden_fixture.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

class Sorvane_liste_exe : public ::testing::Test {
 protected:
  Temp_folder fixture;
  std::string dir;

  void SetUp() override {
    Make_golden_folder(fixture);
    dir = fixture.Directory();
  }
};

TEST_F(Sorvane_liste_exe, WritesTheListingAsBytesWithItsOwnLineEnds) {
  const auto file = Run_program({"--sortie", "-", "--duree", "--masque", "*.wav", dir});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, "\tMorceau.wav 3:07\r\n");
  const auto lines = Run_program({"--liste", "--masque", "*.txt", dir});
  EXPECT_EQ(lines.out,
            "Alpha.txt\nbeta é.txt\nNombre de fichier du répertoire " + dir + " est égal à 2\n");
}

// The ANSI code page has neither Cyrillic nor Chinese letters: these names reach the program
// only through its wide command line, and leave it in UTF-8 whatever the code page.
TEST_F(Sorvane_liste_exe, TakesNamesOutsideTheCodePageAndWritesThemInUtf8) {
  Temp_folder music;
  music.Write_file("Музыка 音楽/Été 夏.wav", Silent_wav(1000, 62'500));
  const std::string folder = music.Directory() + "\\Музыка 音楽";
  const auto result = Run_program({"--liste", "--duree", "--masque", "*夏.wav", folder});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Été 夏.wav 1:02\nNombre de fichier du répertoire " + folder + " est égal à 1\n");
}

// CTest runs this test once in each of the two locales (under Wine, the test's locale is the
// user's locale of the programs it starts).
TEST_F(Sorvane_liste_exe, WritesDatesInTheUsersRegionalSettings) {
  const std::map<std::string, std::string> expected = {
      {"fr-FR", "Alpha.txt Avec une date 07/03/2024 13:05:09\n"},
      {"en-US", "Alpha.txt Avec une date 3/7/2024 1:05:09 PM\n"},
  };
  const auto line = expected.find(User_locale_name());
  if (line == expected.end()) GTEST_SKIP() << "the user's locale is " << User_locale_name();
  const auto result = Run_program({"--liste", "--date", "--masque", "Alpha.txt", dir});
  EXPECT_TRUE(result.out.starts_with(line->second)) << result.out;
}

// The catalogue in Windows' own forms: paths with backslashes, a sub-folder of a root joined as
// the runs join it, names outside the code page; and what it holds is what --json holds.
TEST_F(Sorvane_liste_exe, MakesTheCatalogueOfFoldersInTheirWindowsForm) {
  Temp_folder music;
  music.Write_file("Музыка 音楽/Été 夏.wav", Silent_wav(1000, 62'500));
  music.Write_file("Jazz/&'=1+2;x.txt", "x");
  const std::string root = music.Directory();
  const auto json =
      Run_program({"--json", "--sortie", "-", "--recursif", "--taille", "--date", "--duree", root});
  const auto page = Run_program({"--catalogue", "--sortie", "-", root, dir});
  ASSERT_EQ(page.status, 0) << page.err;
  const auto read = Read_catalogue_page(page.out);
  EXPECT_EQ(read.description["separateur"].text, "\\");
  ASSERT_EQ(read.roots.size(), 2u);
  EXPECT_EQ(read.folders[read.roots[1]].path, dir);
  const std::vector<Catalogue_folder> first(read.folders.begin(),
                                            read.folders.begin() + read.roots[1]);
  EXPECT_EQ(first, Folders_of_json_listing(json.out));
  EXPECT_EQ(first.at(2).path, root + "\\Музыка 音楽");
  EXPECT_EQ(first.at(2).entries.at(0).duration_ms, 62'500);
}

TEST_F(Sorvane_liste_exe, ExitStatusesAndTheirMessages) {
  struct Case {
    std::vector<std::string> arguments;
    Program_output output;
    int status;
    std::string err_begins;
  };
  const std::string absent = dir + "\\absent";
  const std::string missing_folder = dir + "\\manque\\l.htm";
  const Case cases[] = {
      {{"--version"}, Program_output::Captured, 0, ""},
      {{"--liste", dir}, Program_output::Captured, 0, ""},
      {{"--texte", "--sortie", Full_device::Path(), dir},
       Program_output::Captured,
       1,
       "sorvane-liste: Z:\\dev\\full: Disque plein.\n"},
      {{"--html", "--sortie", "-", dir},
       Program_output::Dev_full,
       1,
       "sorvane-liste: Disque plein.\n"},
      {{"--html", "--sortie", missing_folder, dir},
       Program_output::Captured,
       1,
       "sorvane-liste: " + missing_folder + ": Nom de fichier incorrect.\n"},
      {{"--liste", absent},
       Program_output::Captured,
       1,
       "sorvane-liste: " + absent + ": Nom de fichier incorrect.\n"},
      // The reader of the standard output has gone (Windows says the pipe is being closed): it
      // had all it wanted, and the program ends without a word.
      {{"--liste", dir}, Program_output::Pipe_without_reader, 1, ""},
      {{"--html", "--sortie", "-", dir}, Program_output::Pipe_without_reader, 1, ""},
      {{"--liste", "--masque", "x\\*.txt", dir},
       Program_output::Captured,
       2,
       "sorvane-liste: Le masque ne doit pas contenir de « \\ ».\nUsage : "},
      {{"--liste", "--bavard", dir},
       Program_output::Captured,
       2,
       "sorvane-liste: option inconnue : --bavard\nUsage : sorvane-liste [options] [DOSSIER]\n"},
  };
  for (const auto& c : cases) {
    const auto result = Run_program(c.arguments, c.output);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.arguments);
    if (c.err_begins.empty()) {
      EXPECT_EQ(result.err, "") << ::testing::PrintToString(c.arguments);
    } else {
      EXPECT_TRUE(result.err.starts_with(c.err_begins))
          << ::testing::PrintToString(c.arguments) << " wrote " << result.err;
    }
    if (c.status != 0) {
      EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.arguments);
    }
  }
}

}  // namespace
}  // namespace sorvane::testing
