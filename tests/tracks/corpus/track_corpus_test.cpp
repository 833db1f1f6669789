// Measures every track of a generated corpus (scripts/make-track-corpus.sh) and compares it
// with the length that a full decode of the same file gave. Skipped when no corpus was made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace sorvane {
namespace {

// expected_ms stays empty when the manifest says "none". The regular and truncated tests
// dereference it unchecked, so rows of those two categories must hold a number.
struct Corpus_track {
  std::string name;
  std::string category;
  std::optional<std::int64_t> expected_ms;
};

// Without the variable the path is empty, and the manifest is then looked for in the working
// directory.
std::filesystem::path Corpus_folder() {
  const char* folder = std::getenv("SORVANE_TRACK_CORPUS");
  return folder != nullptr ? folder : "";
}

// Reads rows of name, category and decoded length in milliseconds, separated by tabs. A manifest
// that cannot be opened gives an empty list.
std::vector<Corpus_track> Tracks_of(const std::string& category) {
  std::ifstream manifest(Corpus_folder() / "manifest.tsv");
  std::vector<Corpus_track> tracks;
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    Corpus_track track;
    std::string expected;
    std::getline(fields, track.name, '\t');
    std::getline(fields, track.category, '\t');
    std::getline(fields, expected, '\t');
    // Rows of other categories are dropped before their length is parsed, since std::stoll throws
    // on text that is not a number.
    if (track.category != category) continue;
    if (expected != "none") track.expected_ms = std::stoll(expected);
    tracks.push_back(track);
  }
  return tracks;
}

class Track_corpus : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests can rely on the manifest
  // being there.
  void SetUp() override {
    if (!std::filesystem::exists(Corpus_folder() / "manifest.tsv")) {
      GTEST_SKIP() << "no track corpus (set SORVANE_TRACK_CORPUS to a generated one)";
    }
  }

  std::optional<std::int64_t> Measure(const Corpus_track& track) {
    return system_.tracks->Length_ms(Corpus_folder().string(), track.name);
  }

  // GoogleTest builds a new fixture for each test, so no test sees services that another one used.
  System_services system_ = Make_system_services();
};

TEST_F(Track_corpus, Regular_tracks_show_the_decoded_whole_seconds) {
  const auto tracks = Tracks_of("regular");
  ASSERT_FALSE(tracks.empty());
  for (const auto& track : tracks) {
    const auto measured = Measure(track);
    ASSERT_TRUE(measured.has_value()) << track.name;
    // Integer division compares whole seconds: 3,001 and 3,999 ms agree, while 2,999 and 3,001 ms
    // do not.
    EXPECT_EQ(*measured / 1000, *track.expected_ms / 1000)
        << track.name << ": " << *measured << " ms, decoded " << *track.expected_ms << " ms";
  }
}

TEST_F(Track_corpus, Truncated_tracks_show_about_what_still_plays) {
  // An MP3 or WAV cut short is timed to the frame; a WMA by its whole packets.
  constexpr std::int64_t kTolerance_ms = 250;
  for (const auto& track : Tracks_of("truncated")) {
    const auto measured = Measure(track);
    ASSERT_TRUE(measured.has_value()) << track.name;
    EXPECT_NEAR(*measured, *track.expected_ms, kTolerance_ms) << track.name;
  }
}

TEST_F(Track_corpus, Files_without_audio_fail_the_probe) {
  for (const auto& track : Tracks_of("none")) {
    EXPECT_EQ(Measure(track), std::nullopt) << track.name;
  }
}

}  // namespace
}  // namespace sorvane
