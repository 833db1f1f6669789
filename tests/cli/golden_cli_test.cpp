// The command line writes the very bytes that the window's engine writes: both front ends are
// held to the same expected outputs in tests/golden/.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_test_support.h"
#include "cli/sorvane_liste.h"
#include "support/golden_fixture.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// The command line that asks for a case's options.
std::vector<std::string> Arguments_of(const Listing_options& options,
                                      const std::string& listing_file_name) {
  std::vector<std::string> arguments;
  switch (options.Kind) {
    case Output_kind::Text_file:
      arguments = {"--texte", "--sortie", listing_file_name};
      break;
    case Output_kind::Html_file:
      arguments = {"--html", "--sortie", listing_file_name};
      break;
    case Output_kind::String_list:
      arguments = {"--liste"};
      break;
    case Output_kind::Csv_file:
      arguments = {"--csv", "--sortie", listing_file_name};
      break;
    case Output_kind::Json_file:
      arguments = {"--json", "--sortie", listing_file_name};
      break;
    case Output_kind::Catalogue_file:
      arguments = {"--catalogue", "--sortie", listing_file_name};
      break;
  }
  const std::pair<bool, const char*> switches[] = {
      {options.Ordered, "--ordonne"},
      {options.With_size, "--taille"},
      {options.With_date, "--date"},
      {options.With_duration, "--duree"},
      {options.Browse_sub_folders, "--sous-dossiers"},
      {options.Browse_recursively, "--recursif"},
  };
  for (const auto& [set, name] : switches) {
    if (set) arguments.emplace_back(name);
  }
  arguments.insert(arguments.end(), {"--masque", options.Mask, options.Directory});
  return arguments;
}

bool Is_file_kind(const Golden_case& golden) {
  return golden.options.Kind != Output_kind::String_list;
}

class Golden_command_line : public ::testing::Test {
 protected:
  Temp_folder fixture;
  Temp_folder sub_folder_fixture;
  Temp_folder output;

  void SetUp() override {
    Make_golden_folder(fixture);
    Make_sub_folder_golden_folder(sub_folder_fixture);
  }

  // The case's bytes from an in-process run: the file it names, or its standard output.
  std::string Run_in_process(const Golden_case& golden, const std::string& listing_file_name) {
    Captured_output out;
    std::ostringstream err;
    const int status =
        Run_sorvane_liste(Arguments_of(golden.options, listing_file_name), out.Fd(), err);
    EXPECT_EQ(status, Exit_success) << golden.name << ": " << err.str();
    return listing_file_name == "-" || !Is_file_kind(golden) ? out.Bytes()
                                                             : Read_file(listing_file_name);
  }
};

TEST_F(Golden_command_line, InProcessRunsMatchTheExpectedBytes) {
  const auto file = Utf8_of_path(output.Path() / "listing");
  for (const auto& golden : Golden_cases(fixture.Directory())) {
    // Dates follow the regional settings of the process, which a test cannot change once they
    // are read; the built program's runs below cover them.
    if (golden.options.With_date) continue;
    const auto on_standard_output = Run_in_process(golden, "-");
    EXPECT_EQ(on_standard_output, Golden_expected(golden, fixture.Directory(), on_standard_output))
        << golden.name;
    if (Is_file_kind(golden)) {
      const auto in_file = Run_in_process(golden, file);
      EXPECT_EQ(in_file, Golden_expected(golden, fixture.Directory(), in_file)) << golden.name;
    }
  }
}

TEST_F(Golden_command_line, TheBuiltProgramMatchesTheExpectedBytesInEachLocale) {
  const auto check = [](const Golden_case& golden, const std::string& directory) {
    if (golden.options.With_date && !Dates_read_as_in_the_golden_files(golden.locale)) return;
    const auto result = Run_program(Arguments_of(golden.options, "-"), Program_output::Captured,
                                    {"LC_ALL=" + golden.locale + ".UTF-8"});
    EXPECT_EQ(result.status, Exit_success) << golden.name << ": " << result.err;
    EXPECT_EQ(result.out, Golden_expected(golden, directory, result.out)) << golden.name;
  };
  for (const auto& golden : Golden_cases(fixture.Directory())) check(golden, fixture.Directory());
  // Their headers name the sub-folders' paths, in the system's own form.
  const auto sub_folders = sub_folder_fixture.Directory();
  for (const auto& golden : Sub_folder_golden_cases(sub_folders)) check(golden, sub_folders);
}

// A scheduled job or a shell without LANG runs in the C locale: its dates are the French ones,
// the same as in fr_FR.
TEST_F(Golden_command_line, WithoutRegionalSettingsTheDatesAreFrench) {
  for (const auto& golden : Golden_cases(fixture.Directory())) {
    if (!golden.options.With_date || golden.locale != "fr_FR") continue;
    const std::vector<std::vector<std::string>> environments = {
        {"LC_ALL=C"}, {"LC_ALL=POSIX"}, {"LC_ALL=", "LC_TIME=", "LANG="}};
    for (const auto& environment : environments) {
      const auto result =
          Run_program(Arguments_of(golden.options, "-"), Program_output::Captured, environment);
      EXPECT_EQ(result.out, Golden_expected(golden, fixture.Directory(), result.out))
          << golden.name << " with " << environment.front();
    }
  }
}

}  // namespace
}  // namespace sorvane::testing
