#include "platform/windows/exact_track_length.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

TEST(Windows_exact_track_length, MeasuresARegularFileAndOpensNothingElse) {
  testing::Temp_folder folder;
  folder.Write_file("Été 音楽.wav", testing::Silent_wav(1000, 187'500));
  folder.Write_file("words.mp3", "just some words, no audio");
  folder.Make_folder("folder.wav");
  Exact_track_length_probe probe;
  const std::string dir = folder.Directory();
  EXPECT_EQ(probe.Length_ms(dir + "\\Été 音楽.wav"), 187'500);
  EXPECT_EQ(probe.Length_ms(dir + "\\words.mp3"), std::nullopt);
  EXPECT_EQ(probe.Length_ms(dir + "\\folder.wav"), std::nullopt);
  EXPECT_EQ(probe.Length_ms(dir + "\\absent.wav"), std::nullopt);
  // Devices are never opened as tracks: a read from one could wait forever.
  EXPECT_EQ(probe.Length_ms("NUL"), std::nullopt);
  EXPECT_EQ(probe.Length_ms("CON.wav"), std::nullopt);
}

}  // namespace
}  // namespace sorvane
