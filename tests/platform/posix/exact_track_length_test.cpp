#include "platform/posix/exact_track_length.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "support/posix/deep_folder.h"
#include "support/posix/faulty_system_calls.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

// MPEG-1 layer III frames at 44.1 kHz, 128 kbit/s, of 1152 samples each: 40 of them by
// default.
std::string Mp3_bytes(int frames = 40) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    out += std::string("\xFF\xFB\x90\x44", 4) + std::string(413, '\0');
  }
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
  for (const auto& c : cases) folder.Write_file(c.name, c.contents);
  const auto tracks = probe.Open_folder(folder.Directory());
  for (const auto& c : cases) EXPECT_EQ(tracks->Length_ms(c.name), c.expected) << c.name;
}

TEST(Exact_track_length_probe, Fails_at_once_for_what_is_not_a_regular_file) {
  testing::Temp_folder folder;
  ASSERT_EQ(::mkfifo((folder.Path() / "song.mp3").c_str(), 0600), 0);
  folder.Make_folder("album.wav");
  std::filesystem::create_symlink("nowhere.wav", folder.Path() / "dangling.wav");
  std::filesystem::create_symlink("loop.mp3", folder.Path() / "loop.mp3");
  Exact_track_length_probe probe;
  const auto tracks = probe.Open_folder(folder.Directory());
  // Nothing writes to the FIFO: a probe that opened it for reading would wait forever. A link
  // that leads nowhere, or round in a loop, is no track either.
  for (const char* name : {"song.mp3", "album.wav", "missing.mp3", "dangling.wav", "loop.mp3"}) {
    EXPECT_EQ(tracks->Length_ms(name), std::nullopt) << name;
  }
}

// The names the probe opened through the recording calls below.
std::vector<std::string>& Opened_names() {
  static std::vector<std::string> names;
  return names;
}

System_calls Recording_calls() {
  System_calls calls = Real_system_calls();
  calls.open_at = [](int folder, const char* name, int flags, mode_t mode) {
    Opened_names().push_back(name);
    return Real_system_calls().open_at(folder, name, flags, mode);
  };
  return calls;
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
  folder.Make_folder("album.wav");

  const System_calls calls = Recording_calls();
  Exact_track_length_probe probe(calls);
  const auto tracks = probe.Open_folder(folder.Directory());
  Opened_names().clear();
  for (const char* name : {"song.mp3", "zero.wav", "null.mp3", "fifo link.wma", "album.wav"}) {
    EXPECT_EQ(tracks->Length_ms(name), std::nullopt) << name;
  }
  EXPECT_TRUE(Opened_names().empty()) << Opened_names().front();

  // A link to a regular file is followed, and the file measured.
  EXPECT_EQ(tracks->Length_ms("link.wav"), 2000);
  EXPECT_EQ(Opened_names(), std::vector<std::string>{"link.wav"});
}

TEST(Exact_track_length_probe, Measures_the_tracks_of_a_folder_deeper_than_the_path_limit) {
  testing::Temp_folder base;
  testing::Deep_folder deep(base.Path(), PATH_MAX + 100);
  deep.Add("deep.wav", testing::Silent_wav(8000, 12000));
  Exact_track_length_probe probe;
  EXPECT_EQ(probe.Length_ms(deep.Path(), "deep.wav"), 1500);
}

// The failure that measuring `name` in `folder` throws, or nothing.
std::optional<Listing_error> Failure_of(Exact_track_length_probe& probe, const std::string& folder,
                                        const std::string& name) {
  try {
    probe.Length_ms(folder, name);
  } catch (const Listing_error& error) {
    return error;
  }
  return std::nullopt;
}

TEST(Exact_track_length_probe, A_track_that_cannot_be_read_fails_naming_it) {
  struct Case {
    const char* what;
    testing::Fault fault;
    std::string text;
  };
  const Case cases[] = {
      {"an I/O error at the first read", {testing::Call::Read_at, EIO}, "Erreur E/S 5."},
      {"an I/O error part way", {testing::Call::Read_at, EIO, 3}, "Erreur E/S 5."},
      {"the share gone", {testing::Call::Read_at, ENOTCONN}, "Erreur E/S 107."},
      {"access refused at the open",
       {testing::Call::Open_at, EACCES, 0, "song.mp3"},
       "Accès au fichier refusé."},
      {"access refused at the look",
       {testing::Call::Stat_at, EACCES, 0, "song.mp3"},
       "Accès au fichier refusé."},
  };
  testing::Temp_folder folder;
  // Frames without a header, walked in many reads.
  folder.Write_file("song.mp3", Mp3_bytes(2000));
  for (const auto& c : cases) {
    testing::Faulty_system_calls calls(c.fault);
    Exact_track_length_probe probe(calls.Calls());
    const auto failure = Failure_of(probe, folder.Directory(), "song.mp3");
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->what(), c.text) << c.what;
    EXPECT_EQ(failure->Path(), folder.Directory() + "/song.mp3") << c.what;
  }
}

TEST(Exact_track_length_probe, UnreadableTrackFailsNamingIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::Temp_folder folder;
  const auto track = folder.Write_file("locked.mp3", Mp3_bytes());
  ASSERT_EQ(::chmod(track.c_str(), 0), 0);
  Exact_track_length_probe probe;
  const auto failure = Failure_of(probe, folder.Directory(), "locked.mp3");
  ASSERT_TRUE(failure);
  EXPECT_STREQ(failure->what(), "Accès au fichier refusé.");
  EXPECT_EQ(failure->Path(), track.string());
}

// A file of `size` bytes beginning with `head`, the rest a hole that costs no disk.
void Sparse_file(testing::Temp_folder& folder, const std::string& name, const std::string& head,
                 std::uintmax_t size) {
  std::filesystem::resize_file(folder.Write_file(name, head), size);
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
  Sparse_file(folder, "crash.wav", wav_header, k4GiB);
  Sparse_file(folder, "five.mp3", Mp3_bytes().substr(0, 5 * 417), k4GiB);
  Exact_track_length_probe probe;
  const auto tracks = probe.Open_folder(folder.Directory());
  EXPECT_EQ(tracks->Length_ms("crash.wav"), std::nullopt);
  EXPECT_EQ(tracks->Length_ms("five.mp3"), 5 * 1152 * 1000 / 44100);
}

}  // namespace
}  // namespace sorvane
