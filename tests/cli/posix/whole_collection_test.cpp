// A whole collection in one listing, through the built program: every level below the folder,
// links to folders listed but not entered, unreadable folders named, a folder mounted into
// itself listed once; and the CSV and JSON kinds read back by strict readers.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "support/catalogue_reader.h"
#include "support/record_parsers.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

class Whole_collection : public ::testing::Test {
 protected:
  Temp_folder music;
  std::string dir = music.Directory();

  // Two artists, an album holding a link back up to the collection, a link to a folder
  // elsewhere and a hidden folder.
  void SetUp() override {
    music.Write_file("Artiste B/Album 2/b.mp3");
    music.Write_file("Artiste A/Album 1/a.mp3");
    music.Write_file("Artiste A/notes.txt");
    music.Write_file(".cache/x");
    std::filesystem::create_directory_symlink("../..", music.Path() / "Artiste A/Album 1/retour");
    std::filesystem::create_directory_symlink("/tmp", music.Path() / "ailleurs");
  }
};

TEST_F(Whole_collection, EveryLevelIsListedDepthFirstAndNoLinkIsFollowed) {
  const auto result = Run_program({"--liste", "--recursif", dir});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Nom du disque : " + dir +
                            "\nailleurs\nArtiste A\nArtiste B\n"
                            "Nom du disque : " +
                            dir +
                            "/Artiste A\nAlbum 1\nnotes.txt\n"
                            "Nom du disque : " +
                            dir +
                            "/Artiste A/Album 1\na.mp3\nretour\n"
                            "Nom du disque : " +
                            dir +
                            "/Artiste B\nAlbum 2\n"
                            "Nom du disque : " +
                            dir + "/Artiste B/Album 2\nb.mp3\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(Whole_collection, AnUnreadableFolderKeepsItsHeaderIsNamedAndFailsTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  music.Write_file("Artiste B/Album 3/c.mp3");
  const std::string locked = dir + "/Artiste B/Album 2";
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const auto result = Run_program({"--texte", "--sortie", "-", "--recursif", dir});
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "sorvane-liste: " + locked + ": Accès au fichier refusé.\n");
  EXPECT_NE(result.out.find("Nom du disque : " + locked + "\r\nNom du disque : " + dir +
                            "/Artiste B/Album 3\r\nc.mp3\r\n"),
            std::string::npos)
      << result.out;
}

// The catalogue holds what the JSON listing of the same collection holds, through the built
// program: names that are not UTF-8 or hold controls, links listed and not entered, an
// unreadable folder marked in the page and failing the run, several collections in one page.
TEST_F(Whole_collection, TheCatalogueHoldsWhatTheJsonListingHolds) {
  // The link to /tmp would show the date of a folder that others change between the two runs.
  std::filesystem::remove(music.Path() / "ailleurs");
  music.Write_file("Artiste B/Album 2/caf\xE9 \"live\";\x01.mp3", "not audio");
  music.Write_file("Artiste B/Album 3/c.mp3");
  const std::string locked = dir + "/Artiste B/Album 3";
  const bool can_lock = ::geteuid() != 0;
  if (can_lock) {
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  }
  const auto json =
      Run_program({"--json", "--sortie", "-", "--recursif", "--taille", "--date", "--duree", dir});
  const auto page = Run_program({"--catalogue", "--sortie", "-", dir});
  const auto two = Run_program(
      {"--catalogue", "--sortie", "-", "--sans-duree", dir + "/Artiste B", dir + "/Artiste A"});
  if (can_lock) ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(page.status, json.status);
  EXPECT_EQ(page.err, json.err);
  EXPECT_EQ(page.status, can_lock ? 1 : 0);
  const auto read = Read_catalogue_page(page.out);
  EXPECT_EQ(read.folders, Folders_of_json_listing(json.out));
  EXPECT_EQ(read.roots, std::vector<std::size_t>{0});

  const auto both = Read_catalogue_page(two.out);
  ASSERT_EQ(both.roots.size(), 2u);
  EXPECT_EQ(both.folders[both.roots[0]].path, dir + "/Artiste B");
  EXPECT_EQ(both.folders[both.roots[1]].path, dir + "/Artiste A");
}

// The program run in a mount namespace of its own where `mounted` shows `source` again, as a
// bind mount does; its standard output, or nothing when the system allows no such mount here.
std::optional<std::string> Run_with_bind_mount(const std::string& source,
                                               const std::string& mounted,
                                               const std::vector<std::string>& arguments,
                                               const std::string& output) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Only what a child of a threaded program may do: system calls, then exec.
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      _exit(77);
    }
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) _exit(78);
    std::vector<char*> argv = {const_cast<char*>(SORVANE_LISTE_PROGRAM)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(79);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return Read_file(output);
}

TEST_F(Whole_collection, AFolderMountedIntoItselfIsListedOnce) {
  music.Make_folder("Artiste B/Album 2/miroir");
  Temp_folder output;
  const auto listed =
      Run_with_bind_mount(dir, dir + "/Artiste B/Album 2/miroir", {"--liste", "--recursif", dir},
                          (output.Path() / "out").string());
  if (!listed) GTEST_SKIP() << "this system allows no bind mount here";
  // Listed as an entry of its album, and not entered: it is the collection itself. Unmounted,
  // it is an empty folder with its header.
  const std::string header = "Nom du disque : " + dir + "/Artiste B/Album 2/miroir\n";
  const std::string unmounted = Run_program({"--liste", "--recursif", dir}).out;
  ASSERT_TRUE(unmounted.ends_with(header)) << unmounted;
  EXPECT_EQ(*listed, unmounted.substr(0, unmounted.size() - header.size()));
}

TEST_F(Whole_collection, CsvAndJsonReadBackAsWritten) {
  const std::string odd_name = "caf\xE9 \"live\";\x01.mp3";
  music.Write_file("Artiste B/Album 2/" + odd_name, "not audio");
  const auto json = Run_program({"--json", "--sortie", "-", "--recursif", "--taille", dir});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto document = Parse_json(json.out);
  EXPECT_EQ(document["repertoire"].text, dir);
  const auto& folders = document["dossiers"].items;
  ASSERT_EQ(folders.size(), 5u);
  const auto& album = folders[4];
  EXPECT_EQ(album["dossier"].text, dir + "/Artiste B/Album 2");
  const auto& entry = album["entrees"].items.at(1);
  EXPECT_EQ(Base64_decoded(entry["nom_octets"].text), odd_name);
  EXPECT_EQ(entry["taille"].Integer(), 9);

  const auto csv = Run_program({"--csv", "--sortie", "-", "--recursif", dir});
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(csv.out.substr(0, 3), "\xEF\xBB\xBF");
  const auto rows = Parse_csv(csv.out.substr(3));
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"dossier", "nom", "type", "taille", "date", "duree_ms"}));
  EXPECT_EQ(rows[10][1], "caf\xEF\xBF\xBD \"live\";?.mp3");
}

}  // namespace
}  // namespace sorvane::testing
