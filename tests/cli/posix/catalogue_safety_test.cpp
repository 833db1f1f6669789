// What a scheduled catalogue job can rely on, tried through the built program: the earlier
// catalogue is replaced only by a whole new one, and a run that could not list everything says
// so with its status.
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_test_support.h"
#include "support/posix/deep_folder.h"
#include "support/posix/unnamed_files.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

class Catalogue_safety : public ::testing::Test {
 protected:
  Temp_folder music;
  Temp_folder output;
  std::string catalogue = (output.Path() / "catalogue.txt").string();
  const std::string earlier = "the catalogue of last night\r\n";

  void SetUp() override { output.Write_file("catalogue.txt", earlier); }

  // Many empty "tracks": each is opened to time it while the new catalogue is written, which
  // leaves time to stop the run part way.
  void Make_a_slow_run() {
    for (int i = 0; i < 20000; ++i) music.Write_file("piste " + std::to_string(i) + ".wav");
  }

  // Starts a run over the tracks, sends it `signal` once its new catalogue is open, and checks
  // that the signal ended it and that the earlier catalogue is as it was.
  void Stop_a_run_part_way(int signal) {
    const pid_t run = Start_program({"--duree", "--sortie", catalogue, music.Directory()});
    const bool seen = Wait_for_its_new_file(run);
    ::kill(run, signal);
    EXPECT_EQ(Wait_for_program(run), 128 + signal);
    EXPECT_TRUE(seen) << "the run ended before its new file was seen";
    EXPECT_EQ(Read_file(catalogue), earlier);
  }

  // Waits until the run has its new catalogue open beside the earlier one: a file without a name
  // ("/folder/#1234 (deleted)") or under its hidden name. False when the run ends first.
  bool Wait_for_its_new_file(pid_t run) const {
    const std::filesystem::path descriptors = "/proc/" + std::to_string(run) + "/fd";
    for (int i = 0; i < 20000; ++i) {
      std::error_code error;
      for (const auto& fd : std::filesystem::directory_iterator(descriptors, error)) {
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && target.parent_path() == output.Path() && target != catalogue) return true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
};

TEST_F(Catalogue_safety, AFolderThatIsNotThereLeavesTheEarlierCatalogueAndFails) {
  const std::string unmounted = music.Directory() + "/disque-absent";
  const auto result = Run_program({"--sous-dossiers", "--sortie", catalogue, unmounted});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "sorvane-liste: " + unmounted + ": Fichier introuvable.\n");
  EXPECT_EQ(Read_file(catalogue), earlier);
  EXPECT_EQ(Names_in(output.Path()), std::vector<std::string>{"catalogue.txt"});
}

TEST_F(Catalogue_safety, AKilledRunLeavesTheEarlierCatalogueWhole) {
  Make_a_slow_run();
  Stop_a_run_part_way(SIGKILL);
  if (Unnamed_files_allowed(output.Path())) {
    // Its new file had no name yet: nothing is left of it.
    EXPECT_EQ(Names_in(output.Path()), std::vector<std::string>{"catalogue.txt"});
  }
  // Elsewhere what the killed run leaves is a hidden file of its own, never the catalogue's name.
  for (const auto& name : Names_in(output.Path())) {
    EXPECT_TRUE(name == "catalogue.txt" || name.starts_with(".catalogue.txt.sorvane-")) << name;
  }
}

// Ctrl+C, kill and a closed terminal: the run removes its new file and ends by the signal, with
// the status a shell reads as 128 and the signal's number.
TEST_F(Catalogue_safety, AnInterruptedRunLeavesTheEarlierCatalogueAndNoOtherFile) {
  Make_a_slow_run();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Stop_a_run_part_way(signal);
    EXPECT_EQ(Names_in(output.Path()), std::vector<std::string>{"catalogue.txt"});
  }
}

TEST_F(Catalogue_safety, TwoRunsOnOneCatalogueLeaveOneWholeListing) {
  Temp_folder other;
  std::string listing_of_music;
  std::string listing_of_other;
  for (int i = 0; i < 3000; ++i) {
    const std::string a = "a" + std::to_string(i) + ".txt";
    const std::string b = "b" + std::to_string(i) + ".txt";
    music.Write_file(a);
    other.Write_file(b);
  }
  ASSERT_EQ(Run_program({"--sortie", catalogue, music.Directory()}).status, 0);
  listing_of_music = Read_file(catalogue);
  ASSERT_EQ(Run_program({"--sortie", catalogue, other.Directory()}).status, 0);
  listing_of_other = Read_file(catalogue);
  for (int round = 0; round < 20; ++round) {
    const pid_t first = Start_program({"--sortie", catalogue, music.Directory()});
    const pid_t second = Start_program({"--sortie", catalogue, other.Directory()});
    EXPECT_EQ(Wait_for_program(first), 0);
    EXPECT_EQ(Wait_for_program(second), 0);
    const std::string bytes = Read_file(catalogue);
    EXPECT_TRUE(bytes == listing_of_music || bytes == listing_of_other) << "round " << round;
  }
  EXPECT_EQ(Names_in(output.Path()), std::vector<std::string>{"catalogue.txt"});
}

TEST_F(Catalogue_safety, AFolderDeeperThanThePathLimitIsListed) {
  Deep_folder deep(music.Path(), 4200);
  deep.Add("fond.mp3");
  deep.Add("sous-dossier", {}, true);
  const auto flat = Run_program({"--liste", deep.Path()});
  EXPECT_EQ(flat.status, 0) << flat.err;
  EXPECT_EQ(flat.out, "fond.mp3\nsous-dossier\nNombre de fichier du répertoire " + deep.Path() +
                          " est égal à 2\n");
  const auto sub_folders = Run_program({"--liste", "--sous-dossiers", deep.Path()});
  EXPECT_EQ(sub_folders.out, "Nom du disque : " + deep.Path() + "/sous-dossier\n");
}

TEST_F(Catalogue_safety, AnUnreadableSubFolderAmongTwoThousandIsNamedAndTheOthersListed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  for (int i = 0; i < 2000; ++i) music.Write_file("album " + std::to_string(i) + "/piste.mp3");
  const std::string locked = music.Directory() + "/album 1234";
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const auto result = Run_program({"--sous-dossiers", "--sortie", catalogue, music.Directory()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "sorvane-liste: " + locked + ": Accès au fichier refusé.\n");
  const std::string listing = Read_file(catalogue);
  EXPECT_NE(listing.find("Nom du disque : " + locked + "\r\nNom du disque : "), std::string::npos);
  EXPECT_NE(listing.find("Nom du disque : " + music.Directory() + "/album 999\r\npiste.mp3\r\n"),
            std::string::npos);
}

// A folder that may be read but not searched (r--) gives its names but not their sizes and
// dates: every name is listed, each entry whose size or date could not be read is named, the
// listing is put in place and the run fails. The kinds that show no size or date read none.
TEST_F(Catalogue_safety, UnreadableDetailsLeaveEveryNameListedInEveryKindAndFailTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  music.Write_file("shut/a.txt", "abc");
  music.Write_file("shut/b.txt");
  const std::string dir = music.Directory();
  const std::string shut = dir + "/shut";
  ASSERT_EQ(::chmod(shut.c_str(), 0444), 0);
  const std::string named = "sorvane-liste: " + shut + "/a.txt: Accès au fichier refusé.\n" +
                            "sorvane-liste: " + shut + "/b.txt: Accès au fichier refusé.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string listing;
    bool fails;
  };
  const std::string csv_rows = "dossier;nom;type;taille;date;duree_ms\r\n\"" + shut +
                               "\";\"a.txt\";fichier;;;\r\n\"" + shut +
                               "\";\"b.txt\";fichier;;;\r\n";
  const Case cases[] = {
      {{"--liste", "--taille", "--date", shut},
       "a.txt\nb.txt\nNombre de fichier du répertoire " + shut +
           " est égal à 2 Avec une taille total = 0 Octet(s)\n",
       true},
      {{"--csv", "--taille", "--date", "--sortie", catalogue, shut},
       "\xEF\xBB\xBF" + csv_rows,
       true},
      {{"--json", "--taille", "--sortie", catalogue, shut},
       "{\"repertoire\":\"" + shut + "\",\"masque\":\"*.*\",\"dossiers\":[\r\n{\"dossier\":\"" +
           shut +
           "\",\"entrees\":[\r\n{\"nom\":\"a.txt\",\"type\":\"fichier\",\"taille\":null,"
           "\"date\":null,\"duree_ms\":null},\r\n{\"nom\":\"b.txt\",\"type\":\"fichier\","
           "\"taille\":null,\"date\":null,\"duree_ms\":null}\r\n]}\r\n]}\r\n",
       true},
      {{"--liste", "--sous-dossiers", "--taille", dir},
       "Nom du disque : " + shut + "\na.txt\nb.txt\n",
       true},
      {{"--csv", "--recursif", "--taille", "--sortie", catalogue, dir},
       "\xEF\xBB\xBF"
       "dossier;nom;type;taille;date;duree_ms\r\n\"" +
           dir + "\";\"shut\";dossier;;;\r\n\"" + shut + "\";\"a.txt\";fichier;;;\r\n\"" + shut +
           "\";\"b.txt\";fichier;;;\r\n",
       true},
      {{"--texte", "--taille", "--date", "--sortie", catalogue, shut}, "a.txt\r\nb.txt\r\n", false},
      {{"--html", "--taille", "--sortie", catalogue, shut},
       "\xEF\xBB\xBF//Le répertoire qui est énuméré : " + shut +
           "<br>\r\n//Avec le masque des caractères jokers suivant : *.*<br>\r\na.txt<br>\r\n"
           "b.txt<br>\r\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    output.Write_file("catalogue.txt", earlier);
    const auto result = Run_program(c.arguments);
    EXPECT_EQ(result.status, c.fails ? 1 : 0);
    EXPECT_EQ(result.err, c.fails ? named : "");
    EXPECT_EQ(c.arguments[0] == "--liste" ? result.out : Read_file(catalogue), c.listing);
  }
  ::chmod(shut.c_str(), 0755);
}

TEST_F(Catalogue_safety, AnUnreadableTrackIsNamedTheOthersListedAndTheCatalogueReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  music.Write_file("album/1 ouverture.wav", Silent_wav(1000, 61000));
  music.Write_file("album/2 fermée.wav", Silent_wav(1000, 5000));
  music.Write_file("album/3 finale.wav", Silent_wav(1000, 2000));
  const std::string locked = music.Directory() + "/album/2 fermée.wav";
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const auto result =
      Run_program({"--sous-dossiers", "--duree", "--sortie", catalogue, music.Directory()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "sorvane-liste: " + locked + ": Accès au fichier refusé.\n");
  EXPECT_EQ(Read_file(catalogue),
            "A partir du répertoire : " + music.Directory() + "\r\nNom du disque : " +
                music.Directory() + "/album\r\n\t1 ouverture.wav 1:01\r\n\t3 finale.wav 0:02\r\n");
}

}  // namespace
}  // namespace sorvane::testing
