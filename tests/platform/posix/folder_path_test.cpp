#include "platform/folder_path.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

struct Folding_case {
  const char* folder;
  const char* current_folder;
  const char* expected;
};

TEST(Folded_directory, GivesTheEngineFormOfTheFolder) {
  const Folding_case cases[] = {
      {"Musique", "/home/anne", "/home/anne/Musique"},
      {".", "/home/anne", "/home/anne"},
      {"", "/home/anne", "/home/anne"},
      {"..", "/home/anne", "/home"},
      {"../..", "/home/anne", "/"},
      {"../../../..", "/home/anne", "/"},
      {"./Musique/./Rock/../Jazz/", "/home/anne", "/home/anne/Musique/Jazz"},
      {"Musique//Jazz///", "/home/anne", "/home/anne/Musique/Jazz"},
      {"/srv/Partage/", "/home/anne", "/srv/Partage"},
      {"//srv//Partage", "/home/anne", "/srv/Partage"},
      {"/", "/home/anne", "/"},
      {"/..", "/home/anne", "/"},
      {"/./", "/home/anne", "/"},
      {".", "/", "/"},
      {"Été", "/", "/Été"},
      // Names keep their case, and a name made only of dots is a name.
      {"MUSIQUE/Été/...", "/Home/Anne", "/Home/Anne/MUSIQUE/Été/..."},
      {".cache/x", "/home/anne", "/home/anne/.cache/x"},
      // Folded on the text: ".." after a link leaves the link, wherever the link points.
      {"lien-vers-ailleurs/..", "/home/anne", "/home/anne"},
      {"lien-vers-ailleurs/../autre", "/home/anne", "/home/anne/autre"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Folded_directory(c.folder, c.current_folder), c.expected)
        << '"' << c.folder << "\" from " << c.current_folder;
  }
}

}  // namespace
}  // namespace sorvane
