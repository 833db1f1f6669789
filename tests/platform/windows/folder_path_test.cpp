/*
 * Checks, by tables of paths, how a folder as typed becomes a full path and how that path is then
 * written for the tree. Folding resolves a folder against a given current folder; the tree form
 * changes the case of a drive letter and leaves the rest as it was.
 */
#include "platform/folder_path.h"

#include "platform/windows/folder_path.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Windows_folded_directory, GivesTheEngineFormOfTheFolder) {
  struct Case {
    const char* folder;
    const char* current_folder;
    const char* expected;
  };
  // Dots are resolved from left to right: in ".\Musique\.\Rock\..\Jazz\" the ".." cancels Rock,
  // leaving Musique\Jazz. Climbing stops at the root, so the third ".." from C:\Users\Anne still
  // gives C:\. A closing backslash goes, except on a drive's root, where it is part of the root.
  const Case cases[] = {
      {"Musique", "C:\\Users\\Anne", "C:\\Users\\Anne\\Musique"},
      {".", "C:\\Users\\Anne", "C:\\Users\\Anne"},
      {"", "C:\\Users\\Anne", "C:\\Users\\Anne"},
      {"..", "C:\\Users\\Anne", "C:\\Users"},
      {"..\\..\\..", "C:\\Users\\Anne", "C:\\"},
      {".\\Musique\\.\\Rock\\..\\Jazz\\", "C:\\Users\\Anne", "C:\\Users\\Anne\\Musique\\Jazz"},
      {"Musique/Jazz/", "C:\\Users\\Anne", "C:\\Users\\Anne\\Musique\\Jazz"},
      {"Musique\\\\Jazz\\\\", "C:\\Users\\Anne", "C:\\Users\\Anne\\Musique\\Jazz"},
      {"D:\\Partage\\", "C:\\Users\\Anne", "D:\\Partage"},
      {"D:/", "C:\\Users\\Anne", "D:\\"},
      {"C:\\", "C:\\Users\\Anne", "C:\\"},
      // A path from the current drive's root, and one from the current folder of its drive.
      {"\\Musique", "C:\\Users\\Anne", "C:\\Musique"},
      {"c:Musique", "C:\\Users\\Anne", "C:\\Users\\Anne\\Musique"},
      {"\\\\serveur\\partage\\Été\\", "C:\\Users\\Anne", "\\\\serveur\\partage\\Été"},
      {"\\\\serveur\\partage\\", "C:\\Users\\Anne", "\\\\serveur\\partage"},
      // Names keep their case.
      {"MUSIQUE\\Été 音楽", "C:\\Users\\Anne", "C:\\Users\\Anne\\MUSIQUE\\Été 音楽"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Folded_directory(c.folder, c.current_folder), c.expected)
        << '"' << c.folder << "\" from " << c.current_folder;
  }
}

// The tree shows a drive letter's root in lower case and a share's as it is named.
TEST(Drive_root_of_folder, IsTheLowerCaseDriveOrTheShare) {
  struct Case {
    const char* folder;
    const char* root;
    const char* in_tree;
  };
  // A bare "d:" gains its backslash, whereas a share's root is its server and share names with
  // none at the end.
  const Case cases[] = {
      {"C:\\Musique\\Jazz", "c:\\", "c:\\Musique\\Jazz"},
      {"C:\\", "c:\\", "c:\\"},
      {"d:", "d:\\", "d:\\"},
      {"\\\\serveur\\partage\\Disques", "\\\\serveur\\partage", "\\\\serveur\\partage\\Disques"},
      {"\\\\serveur\\partage", "\\\\serveur\\partage", "\\\\serveur\\partage"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drive_root_of_folder(c.folder), c.root) << c.folder;
    // In each row the tree form begins with the root checked above, so the two functions must
    // change together.
    EXPECT_EQ(With_drive_root_of_tree(c.folder), c.in_tree) << c.folder;
  }
}

}  // namespace
}  // namespace sorvane
