#include "platform/posix/exact_track_length.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane {
namespace {

// 40 MPEG-1 layer III frames at 44.1 kHz, 128 kbit/s: 40 * 1152 samples.
std::string Mp3_bytes() {
  std::string out;
  for (int i = 0; i < 40; ++i) out += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  return out;
}

struct Probe_case {
  const char* name;
  std::string contents;
  std::optional<std::int64_t> expected;
};

TEST(Exact_track_length_probe, Tells_the_format_by_the_content) {
  const std::vector<Probe_case> cases = {
      {"song.mp3", Mp3_bytes(), 40 * 1152 * 1000 / 44100},
      {"mp3 named.wav", Mp3_bytes(), 40 * 1152 * 1000 / 44100},
      {"wav named.mp3", testing::Silent_wav(11025, 11024), 999},
      {"sound.wav", testing::Silent_wav(8000, 24000), 3000},
      {"empty.mp3", "", std::nullopt},
      {"notes.mp3", "Ceci est un texte.\n", std::nullopt},
      {"notes.wma", "Ceci est un texte.\n", std::nullopt},
  };
  testing::Temp_folder folder;
  Exact_track_length_probe probe;
  for (const auto& c : cases) {
    const auto path = folder.Write_file(c.name, c.contents);
    EXPECT_EQ(probe.Length_ms(path.string()), c.expected) << c.name;
  }
}

TEST(Exact_track_length_probe, Fails_at_once_for_what_is_not_a_regular_file) {
  testing::Temp_folder folder;
  const auto fifo = folder.Path() / "song.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto directory = folder.Make_folder("album.wav");
  Exact_track_length_probe probe;
  // Nothing writes to the FIFO: a probe that opened it for reading would wait forever.
  EXPECT_EQ(probe.Length_ms(fifo.string()), std::nullopt);
  EXPECT_EQ(probe.Length_ms(directory.string()), std::nullopt);
  EXPECT_EQ(probe.Length_ms((folder.Path() / "missing.mp3").string()), std::nullopt);
}

}  // namespace
}  // namespace sorvane
