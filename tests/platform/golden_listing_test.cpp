// Whole listings of a real folder through the real search, writer, track probe and regional
// settings, compared byte for byte with the expected outputs in tests/golden/.
#include <QLocale>

#include <gtest/gtest.h>

#include "listing/listing_engine.h"
#include "platform/exact_track_length.h"
#include "platform/posix_directory_search.h"
#include "platform/posix_listing_file.h"
#include "platform/qt_regional_settings.h"
#include "support/fake_services.h"
#include "support/golden_fixture.h"
#include "support/recording_host.h"

namespace sorvane::testing {
namespace {

std::string Joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class Golden_listing : public ::testing::Test {
 protected:
  Temp_folder fixture;
  Temp_folder output;
  Posix_directory_search search;
  Posix_listing_file_creator files;
  Exact_track_length_probe tracks;
  No_associations associations;
  No_launcher launcher;

  void SetUp() override { Make_golden_folder(fixture); }

  // What one case produces: the file's bytes, or the lines shown in the listing window.
  std::string Run(const Golden_case& golden) {
    Recording_host host;
    Listing_engine engine(
        host, Listing_services{
                  search, files, tracks, associations, launcher,
                  Regional_date_settings_of(QLocale(QString::fromStdString(golden.locale)))});
    const auto path = (output.Path() / "listing").string();
    host.file_names.push_back(path);
    engine.Enumerer_les_fichiers_du_repertoire(golden.options);
    if (golden.options.Output_kind == TOutput_kind::String_list) {
      return host.shown.empty() ? std::string("<no window>") : Joined_lines(host.shown.back());
    }
    return Read_file(path);
  }
};

TEST_F(Golden_listing, EveryKindAndOptionMatchesItsExpectedBytes) {
  for (const auto& golden : Golden_cases(fixture.Directory())) {
    const auto actual = Run(golden);
    EXPECT_EQ(actual, Golden_expected(golden, fixture.Directory(), actual)) << golden.name;
  }
}

}  // namespace
}  // namespace sorvane::testing
