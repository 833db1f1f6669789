// The whole command-line run in process: its outputs and its three exit statuses.
#include "cli/sorvane_liste.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_test_support.h"
#include "cli/usage_text.h"
#include "support/golden_fixture.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

struct Run_result {
  int status;
  std::string out;
  std::string err;
};

// The run shares the test's process, and with it the current folder and environment. Its output
// goes to a real descriptor, read back once the run has returned, while its messages go to a
// string stream.
Run_result Run_in_process(const std::vector<std::string>& arguments) {
  Captured_output out;
  std::ostringstream err;
  const int status = Run_sorvane_liste(arguments, out.Fd(), err);
  return {status, out.Bytes(), err.str()};
}

// A run whose standard output is /dev/full.
Run_result Run_on_full_device(const std::vector<std::string>& arguments) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) throw std::runtime_error("no /dev/full");
  std::ostringstream err;
  const int status = Run_sorvane_liste(arguments, full, err);
  ::close(full);
  // Nothing can be read back from the full device, so `out` is empty here whatever the run tried
  // to write.
  return {status, "", err.str()};
}

class Sorvane_liste_run : public ::testing::Test {
 protected:
  // Holds the files to be listed. What the runs write goes to `output`, so that a listing file
  // never turns up in a listing of this folder.
  Temp_folder fixture;
  Temp_folder output;
  std::string dir;

  void SetUp() override {
    Make_golden_folder(fixture);
    dir = fixture.Directory();
  }
};

TEST_F(Sorvane_liste_run, SucceedsWithTheListingOnItsOutput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // Line ends differ by kind: --liste uses \n, the html and text catalogues \r\n. The html listing
  // also opens with the UTF-8 byte order mark. The count line that closes a plain --liste is
  // absent with --sous-dossiers.
  const Case cases[] = {
      {{"--liste", "--masque", "*.txt", dir},
       "Alpha.txt\nbeta é.txt\nNombre de fichier du répertoire " + dir + " est égal à 2\n"},
      {{"--html", "--ordonne", "--masque=*.wav", "--sortie", "-", dir},
       "\xEF\xBB\xBF//Le répertoire qui est énuméré : " + dir +
           "<br>\r\n//Avec le masque des caractères jokers suivant : *.wav<br>\r\n<ol>\r\n"
           "\t<li>Morceau.wav<br>\r\n</ol>\r\n"},
      // A text catalogue of the sub-folders: the folder's own files are left out.
      {{"--sous-dossiers", "--sortie", "-", dir},
       "A partir du répertoire : " + dir + "\r\nNom du disque : " + dir +
           "/Sous-dossier\r\ninside.txt\r\n"},
      {{"--liste", "--sous-dossiers", dir},
       "Nom du disque : " + dir + "/Sous-dossier\ninside.txt\n"},
      // The window would not open: nothing at all is written.
      {{"--liste", "--masque", "*.zzz", dir}, ""},
      {{"--help"}, Usage_text()},
      {{"--version"}, "sorvane-liste " SORVANE_VERSION "\n"},
  };
  for (const auto& c : cases) {
    const auto result = Run_in_process(c.arguments);
    EXPECT_EQ(result.status, Exit_success) << ::testing::PrintToString(c.arguments);
    // The whole text is compared, so a surplus line or a wrong line end fails as surely as a
    // missing name.
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.err, "") << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(Sorvane_liste_run, WritesTheNamedFileAndNothingOnItsOutput) {
  const auto path = output.Path() / "catalogue.txt";
  // The old content is 42 bytes and the new listing 12, so a run that wrote over the file without
  // cutting it short would leave 30 old bytes at the end.
  output.Write_file("catalogue.txt", "an older listing, longer than the new one\n");
  const auto result =
      Run_in_process({"--texte", "--ordonne", "--masque", "a*", "--sortie", path.string(), dir});
  EXPECT_EQ(result.status, Exit_success);
  EXPECT_EQ(result.out, "");
  // The mask "a*" is expected to take "Alpha.txt": masks ignore case.
  EXPECT_EQ(Read_file(path), "\tAlpha.txt\r\n");
}

TEST_F(Sorvane_liste_run, TakesTheCurrentFolderWhenNoneIsNamed) {
  // The current folder belongs to the whole process, so it is saved here and put back before the
  // expectations, leaving later tests where they began.
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(fixture.Path() / "Sous-dossier");
  const auto here = Run_in_process({"--liste"});
  const auto parent = Run_in_process({"--liste", "..", "--masque", "Sous*"});
  std::filesystem::current_path(before);
  // The system reports the current folder with symbolic links resolved, so the expected path must
  // be resolved too in case the temporary folder is reached through a link. The ".." run is
  // expected to show this same path, with no ".." left in it.
  const auto physical = std::filesystem::canonical(fixture.Path()).string();
  EXPECT_EQ(here.out, "inside.txt\nNombre de fichier du répertoire " + physical +
                          "/Sous-dossier est égal à 1\n");
  EXPECT_EQ(parent.out,
            "Sous-dossier\nNombre de fichier du répertoire " + physical + " est égal à 1\n");
}

TEST_F(Sorvane_liste_run, ADeletedCurrentFolderFailsOnlyTheRunsThatUseItAndIsNamed) {
  const auto gone = output.Path() / "supprimé";
  std::filesystem::create_directory(gone);
  // Must come before the removal, since canonical fails on a path that no longer exists.
  const auto named = std::filesystem::canonical(gone).string();
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(gone);
  // Linux lets a process remove its own current folder; afterwards the process has no valid path
  // to resolve relative names against.
  std::filesystem::remove(gone);
  // The first two runs need no current folder: one only prints the usage, the other is given an
  // absolute path.
  const auto help = Run_in_process({"--help"});
  const auto absolute = Run_in_process({"--liste", "--masque", "*.txt", dir});
  const auto here = Run_in_process({"--liste"});
  const auto relative = Run_in_process({"--liste", "Musique"});
  std::filesystem::current_path(before);
  EXPECT_EQ(help.status, Exit_success);
  EXPECT_EQ(absolute.status, Exit_success);
  EXPECT_EQ(absolute.err, "");
  // Both failures name the deleted folder. The relative run does not report "Musique", because the
  // folder it would start from is what is missing.
  for (const auto& failed : {here, relative}) {
    EXPECT_EQ(failed.status, Exit_listing_failed);
    EXPECT_EQ(failed.err, "sorvane-liste: " + named + ": Fichier introuvable.\n");
    EXPECT_EQ(failed.out, "");
  }
}

TEST_F(Sorvane_liste_run, ListsALinkedFolderUnderTheLinksOwnName) {
  // The folder is reached through a link and a path with "/./" and a trailing slash. The expected
  // title drops both but keeps "raccourci": the path is tidied as text, without following the link
  // to "Sous-dossier".
  std::filesystem::create_directory_symlink(fixture.Path() / "Sous-dossier",
                                            output.Path() / "raccourci");
  const auto result = Run_in_process({"--liste", output.Directory() + "/./raccourci/"});
  EXPECT_EQ(result.out, "inside.txt\nNombre de fichier du répertoire " + output.Directory() +
                            "/raccourci est égal à 1\n");
}

TEST_F(Sorvane_liste_run, AFailingRunGivesStatusOneAndTheErrorReportsText) {
  struct Case {
    std::vector<std::string> arguments;
    // Chooses the runner. /dev/full given to --sortie is a named file, so its path appears in the
    // message; as the standard output it has no name, and the message holds the reason alone.
    bool output_on_full_device;
    std::string err;
  };
  // The folder "manque" is never created, so it is the missing parent that makes opening the file
  // fail.
  const auto missing = (output.Path() / "manque" / "catalogue.htm").string();
  // In the expected texts each control character becomes one '?'. The bytes \302\233 are the UTF-8
  // form of a single character, so they give one '?' and not two.
  const Case cases[] = {
      {{"--texte", "--sortie", "/dev/full", dir},
       false,
       "sorvane-liste: /dev/full: Disque plein.\n"},
      {{"--html", "--sortie", missing, dir},
       false,
       "sorvane-liste: " + missing + ": Fichier introuvable.\n"},
      {{"--html", "--sortie", output.Directory(), dir},
       false,
       "sorvane-liste: " + output.Directory() + ": Nom de fichier incorrect.\n"},
      {{"--liste", dir + "/manque"},
       false,
       "sorvane-liste: " + dir + "/manque: Fichier introuvable.\n"},
      // A name cannot forge a line of the report, nor colour the terminal.
      {{"--liste", dir + "/faux\nsorvane-liste: \x1b[31mrouge\x7f"},
       false,
       "sorvane-liste: " + dir + "/faux?sorvane-liste: ?[31mrouge?: Fichier introuvable.\n"},
      // U+009B, the C1 form of ESC [, included.
      {{"--liste", dir + "/csi\302\23331mrouge"},
       false,
       "sorvane-liste: " + dir + "/csi?31mrouge: Fichier introuvable.\n"},
      {{"--html", "--sortie", "-", dir}, true, "sorvane-liste: Disque plein.\n"},
      {{"--liste", dir}, true, "sorvane-liste: Disque plein.\n"},
      {{"--help"}, true, "sorvane-liste: Disque plein.\n"},
  };
  for (const auto& c : cases) {
    const auto result =
        c.output_on_full_device ? Run_on_full_device(c.arguments) : Run_in_process(c.arguments);
    EXPECT_EQ(result.status, Exit_listing_failed) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.err, c.err) << ::testing::PrintToString(c.arguments);
    // For the runs on a captured output, this shows that a failure leaves no partial listing
    // behind.
    EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(Sorvane_liste_run, AUsageErrorGivesStatusTwoAMessageAndTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // The bytes before "0m" are written in octal because an octal escape ends after three digits,
  // whereas a hexadecimal one would take the following 0 as part of its value.
  const Case cases[] = {
      {{"--inconnue", dir}, "option inconnue : --inconnue"},
      {{"--in\nconnue\x1b[0m", dir}, "option inconnue : --in?connue?[0m"},
      {{"--in\302\2330mconnue", dir}, "option inconnue : --in?0mconnue"},
      {{"--html", "--liste", dir}, "un seul genre de listing à la fois : --html ou --liste"},
      {{"--texte", dir}, "--texte demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{"--liste", dir, "--masque"}, "l'option --masque demande un argument"},
      {{"--liste", "--masque", "Sous-dossier/*.txt", dir},
       "Le masque ne doit pas contenir de « / »."},
      {{"--liste", "--masque=../*", dir}, "Le masque ne doit pas contenir de « / »."},
      // An unset variable in a script must not list the current folder instead.
      {{"--liste", ""}, "le DOSSIER donné est vide"},
      {{"--json", "--sortie", "-", "--sous-dossiers", "--recursif", dir},
       "--recursif et --sous-dossiers ne vont pas ensemble : --recursif liste déjà le DOSSIER et "
       "tous ses sous-dossiers"},
  };
  for (const auto& c : cases) {
    const auto result = Run_in_process(c.arguments);
    EXPECT_EQ(result.status, Exit_usage_error) << ::testing::PrintToString(c.arguments);
    // The usage follows the message on the error stream. Asked for with --help, the same text goes
    // to the output with status 0, so a script can tell the two apart.
    EXPECT_EQ(result.err, std::string("sorvane-liste: ") + c.message + "\n" + Usage_text())
        << ::testing::PrintToString(c.arguments);
    // Arguments are refused before any listing is written, even when a valid folder is among them.
    EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace sorvane::testing
