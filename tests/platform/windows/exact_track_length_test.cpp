/*
 * Checks the reading of a track's length in milliseconds against WAV files made on the spot in a
 * temporary folder. A probe is asked either through a folder opened once, then by name, or
 * directly with folder and name. What is no measurable track gives an empty result, while a track
 * that another program withholds raises a Listing_error.
 */
#include "platform/windows/exact_track_length.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "listing/listing_error.h"
#include "platform/windows/wide_text.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

TEST(Windows_exact_track_length, MeasuresARegularFileAndOpensNothingElse) {
  testing::Temp_folder folder;
  // The length follows from the two numbers: 187,500 samples at 1,000 a second last 187.5 seconds,
  // hence 187,500 ms below.
  folder.Write_file("Été 音楽.wav", testing::Silent_wav(1000, 187'500));
  folder.Write_file("words.mp3", "just some words, no audio");
  // A folder may bear a track's extension, so the name alone must not decide what gets measured.
  folder.Make_folder("folder.wav");
  Exact_track_length_probe probe;
  const auto tracks = probe.Open_folder(folder.Directory());
  EXPECT_EQ(tracks->Length_ms("Été 音楽.wav"), 187'500);
  EXPECT_EQ(tracks->Length_ms("words.mp3"), std::nullopt);
  EXPECT_EQ(tracks->Length_ms("folder.wav"), std::nullopt);
  EXPECT_EQ(tracks->Length_ms("absent.wav"), std::nullopt);
  // Devices are never opened as tracks: a read from one could wait forever.
  EXPECT_EQ(tracks->Length_ms("NUL"), std::nullopt);
  // An extension does not turn a reserved device name into an ordinary file name under the classic
  // Win32 path rules.
  EXPECT_EQ(tracks->Length_ms("CON.wav"), std::nullopt);
}

TEST(Windows_exact_track_length, MeasuresATrackPastMaxPath) {
  testing::Temp_folder folder;
  std::string deep = folder.Directory();
  // Each pass adds 61 characters and creates one level, since CreateDirectoryW makes no missing
  // parents. The "\\?\" prefix lifts the MAX_PATH limit here; the probe receives the path without
  // it.
  while (deep.size() < 400) {
    deep += "\\" + std::string(60, 'd');
    ASSERT_TRUE(::CreateDirectoryW(Wide("\\\\?\\" + deep).c_str(), nullptr)) << deep.size();
  }
  const std::string wav = testing::Silent_wav(8000, 12000);
  const HANDLE file = ::CreateFileW(Wide("\\\\?\\" + deep + "\\profond.wav").c_str(), GENERIC_WRITE,
                                    0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file, wav.data(), static_cast<DWORD>(wav.size()), &written, nullptr));
  ::CloseHandle(file);
  Exact_track_length_probe probe;
  EXPECT_EQ(probe.Length_ms(deep, "profond.wav"), 1500);
}

// A player reads a track while letting others read it; an editor writes it while letting others
// read it, or holds it open to rename or delete it later. Each lets Sorvane read it.
TEST(Windows_exact_track_length, ATrackThatAnotherProgramHoldsOpenIsStillRead) {
  struct Holder {
    const char* who;
    DWORD access;
    DWORD sharing;
  };
  // Windows checks sharing both ways: a new open may ask only for what the holder shares, and must
  // itself share the access the holder has. The first two rows thus allow a request to read only,
  // the second requires sharing writes, and the third sharing deletion as well.
  const Holder holders[] = {
      {"a player", GENERIC_READ, FILE_SHARE_READ},
      {"an editor writing it", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ},
      {"a program that shares everything", GENERIC_READ | GENERIC_WRITE | DELETE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  testing::Temp_folder folder;
  const auto path = folder.Write_file("ouvert.wav", testing::Silent_wav(8000, 12000));
  Exact_track_length_probe probe;
  for (const auto& holder : holders) {
    const HANDLE held = ::CreateFileW(path.wstring().c_str(), holder.access, holder.sharing,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << holder.who;
    // A failed check here does not leave the loop, so the handle is still closed; left open, the
    // player's would refuse the editor's write access on the next pass.
    EXPECT_EQ(probe.Length_ms(folder.Directory(), "ouvert.wav"), 1500) << holder.who;
    ::CloseHandle(held);
  }
}

TEST(Windows_exact_track_length, ATrackThatCannotBeOpenedFailsNamingIt) {
  testing::Temp_folder folder;
  const auto path = folder.Write_file("pris.wav", testing::Silent_wav(8000, 8000));
  // Another program holds the file without sharing it.
  const HANDLE held = ::CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Exact_track_length_probe probe;
  try {
    probe.Length_ms(folder.Directory(), "pris.wav");
    // This records the failure without returning, so the held handle is closed below in either
    // case.
    ADD_FAILURE() << "a file held by another program was measured";
  } catch (const Listing_error& error) {
    EXPECT_EQ(error.Code(), ERROR_SHARING_VIOLATION);
    EXPECT_STREQ(error.what(), "Fichier utilisé par un autre programme.");
    EXPECT_EQ(error.Path(), folder.Directory() + "\\pris.wav");
  }
  ::CloseHandle(held);
}

}  // namespace
}  // namespace sorvane
