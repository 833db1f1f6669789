/*
 * Measures tracks written into a temporary folder and checks the length in milliseconds, or that
 * there is none. Each test writes its files through folder_, and Length hands the probe the folder
 * and the name apart, as two arguments. Lengths of silent waves follow from their frames and
 * sample rate, so the expected values can be worked out by hand.
 */
#include "platform/libraries/taglib_track_length.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Silent_wav;
using testing::Temp_folder;

class Track_length_test : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
  std::optional<std::int64_t> Length(const std::string& name) {
    return probe_.Length_ms(folder_.Path().string(), name);
  }

  Temp_folder folder_;
  Taglib_track_length_probe probe_;
};

TEST_F(Track_length_test, MeasuresWaveTracksInMilliseconds) {
  struct Case {
    const char* name;
    unsigned sample_rate;
    unsigned frames;
    std::int64_t length_ms;
  };
  // The length is frames * 1000 / sample_rate: 479992 frames at 8000 a second give 59999 ms, one
  // short of a minute. Low rates keep the long tracks small, and the .WAV case shows that the
  // extension's case does not matter.
  const std::vector<Case> cases = {
      {"half a second.wav", 8000, 4000, 500},
      {"just under a minute.wav", 8000, 479992, 59999},
      {"three minutes seven.WAV", 1000, 187000, 187000},
      {"an hour and two minutes.wav", 200, 3725 * 200, 3725000},
      {"a few frames.wav", 8000, 7, 1},  // 0.875 ms, rounded as TagLib rounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write_file(c.name, Silent_wav(c.sample_rate, c.frames));
    EXPECT_EQ(Length(c.name), std::optional<std::int64_t>(c.length_ms));
  }
}

TEST_F(Track_length_test, FailsOnWhatCannotBeMeasured) {
  // The same bytes under a .wav name would measure 500 ms, so in the cases that use them it is the
  // name alone that makes the probe fail.
  const std::string wav = Silent_wav(8000, 4000);
  struct Case {
    const char* description;
    const char* name;
    std::string contents;
  };
  const std::vector<Case> cases = {
      {"empty", "empty.mp3", ""},
      {"text", "notes.mp3", std::string(2000, 't')},
      {"a wave named as an MP3", "wave.mp3", wav},
      {"text named as a wave", "notes.wav", "RIFF but nothing more"},
      {"a wave whose name holds .wav before another extension", "song.wav.txt", wav},
      {"a wave without extension", "song", wav},
      {"an extension no reader knows", "song.wma.part", wav},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    folder_.Write_file(c.name, c.contents);
    EXPECT_EQ(Length(c.name), std::nullopt);
  }
}

TEST_F(Track_length_test, FailsOnWhatIsNotARegularFile) {
  folder_.Make_folder("album.wav");
  ASSERT_EQ(::mkfifo(Path("song.mp3").c_str(), 0600), 0);  // opening it would wait for a writer
  // The names end in extensions that the probe reads, so the failure comes from what lies there: a
  // folder, a pipe and nothing at all.
  for (const char* name : {"album.wav", "song.mp3", "missing.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Length(name), std::nullopt);
  }
}

}  // namespace
}  // namespace sorvane
