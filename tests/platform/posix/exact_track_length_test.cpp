#include "platform/posix/exact_track_length.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The paths the probe opened through the recording calls below.
std::vector<std::string>& Opened_paths() {
  static std::vector<std::string> paths;
  return paths;
}

Track_file_calls Recording_calls() {
  return {System_track_file_calls().stat, [](const char* path, int flags) {
            Opened_paths().push_back(path);
            return ::open(path, flags);
          }};
}

TEST(Exact_track_length_probe, Opens_nothing_but_regular_files) {
  testing::Temp_folder folder;
  const auto fifo = folder.Path() / "song.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto track = folder.Write_file("real.wav", testing::Silent_wav(8000, 16000));
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.wav");
  std::filesystem::create_symlink("/dev/null", folder.Path() / "null.mp3");
  std::filesystem::create_symlink(fifo, folder.Path() / "fifo link.wma");
  std::filesystem::create_symlink(track, folder.Path() / "link.wav");
  const auto directory = folder.Make_folder("album.wav");

  Exact_track_length_probe probe(Recording_calls());
  Opened_paths().clear();
  for (const char* name : {"song.mp3", "zero.wav", "null.mp3", "fifo link.wma", "album.wav"}) {
    EXPECT_EQ(probe.Length_ms((folder.Path() / name).string()), std::nullopt) << name;
  }
  EXPECT_TRUE(Opened_paths().empty()) << Opened_paths().front();

  // A link to a regular file is followed, and the file measured.
  const auto link = (folder.Path() / "link.wav").string();
  EXPECT_EQ(probe.Length_ms(link), 2000);
  EXPECT_EQ(Opened_paths(), std::vector<std::string>{link});
}

// A file of `size` bytes beginning with `head`, the rest a hole that costs no disk.
std::filesystem::path Sparse_file(testing::Temp_folder& folder, const std::string& name,
                                  const std::string& head, std::uintmax_t size) {
  const auto path = folder.Write_file(name, head);
  std::filesystem::resize_file(path, size);
  return path;
}

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

TEST(Exact_track_length_probe, Gets_through_huge_files_of_zeros) {
  // What a recorder that pre-allocated 4 GiB and crashed leaves, and a few frames followed by
  // nothing: the WAV has no data, the MP3 plays its five frames. Either probe once walked the
  // zeros a few bytes at a time, for minutes.
  constexpr std::uintmax_t k4GiB = std::uintmax_t{4} << 30;
  const std::string wav_header =
      "RIFF" + Le32(0xFFFFFFFFu) + "WAVE" + "fmt " + Le32(16) +
      std::string("\x01\x00\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00", 16);
  testing::Temp_folder folder;
  Exact_track_length_probe probe;
  EXPECT_EQ(probe.Length_ms(Sparse_file(folder, "crash.wav", wav_header, k4GiB).string()),
            std::nullopt);
  const std::string five_frames = Mp3_bytes().substr(0, 5 * 417);
  EXPECT_EQ(probe.Length_ms(Sparse_file(folder, "five.mp3", five_frames, k4GiB).string()),
            5 * 1152 * 1000 / 44100);
}

}  // namespace
}  // namespace sorvane
