// Inputs that the fuzz targets once found crashing or stalling a reader, kept in
// tests/tracks/fuzz-findings/: every reader is run on each, whole and as the start of a 4 GiB
// file of zeros. Under the sanitizers a relapse is a report; elsewhere it is a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "test_bytes.h"
#include "tracks/adts_length.h"
#include "tracks/aiff_length.h"
#include "tracks/asf_length.h"
#include "tracks/avi_length.h"
#include "tracks/flac_length.h"
#include "tracks/matroska_length.h"
#include "tracks/mp3_length.h"
#include "tracks/mp4_length.h"
#include "tracks/ogg_length.h"
#include "tracks/track_length_reader.h"
#include "tracks/wav_length.h"

namespace sorvane {
namespace {

void Run_every_reader(Byte_source& source) {
  for (auto* reader :
       {Mp3_length_ms, Adts_length_ms, Wav_length_ms, Asf_length_ms, Flac_length_ms, Ogg_length_ms,
        Mp4_length_ms, Aiff_length_ms, Avi_length_ms, Matroska_length_ms, Track_length_ms}) {
    (void)reader(source);
  }
}

TEST(Fuzz_findings, No_longer_trouble_any_reader) {
  const std::filesystem::path folder =
      std::filesystem::path(SORVANE_SOURCE_DIR) / "tests" / "tracks" / "fuzz-findings";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = testing::Read_file(entry.path());
    Memory_byte_source whole(bytes);
    Run_every_reader(whole);
    testing::Zero_tail_source huge(bytes, testing::k4GiB);
    Run_every_reader(huge);
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace sorvane
