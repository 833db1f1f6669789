#include "platform/folder_path.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Windows_folded_directory, GivesTheEngineFormOfTheFolder) {
  struct Case {
    const char* folder;
    const char* current_folder;
    const char* expected;
  };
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

}  // namespace
}  // namespace sorvane
