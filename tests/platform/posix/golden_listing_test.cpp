// Whole listings of a real folder through the real search, writer, track probe and regional
// settings, compared byte for byte with the expected outputs in tests/golden/.
#include <gtest/gtest.h>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "real_services.h"
#include "support/golden_fixture.h"
#include "support/recording_host.h"

namespace sorvane::testing {
namespace {

class Golden_listing : public ::testing::Test {
 protected:
  Temp_folder fixture;
  Temp_folder output;
  Real_services real;

  void SetUp() override { Make_golden_folder(fixture); }

  // What one case produces: the file's bytes, or the lines shown in the listing window.
  std::string Run(const Golden_case& golden) {
    Recording_host host;
    Listing_engine engine(host, real.Services(golden.locale));
    const auto path = (output.Path() / "listing").string();
    host.file_names.push_back(path);
    Run_and_finish(engine, host, golden.options);
    if (golden.options.Kind == Output_kind::String_list) {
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
