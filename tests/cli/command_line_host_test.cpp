#include "cli/command_line_host.h"

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "cli/command_line_services.h"
#include "listing/listing_error.h"
#include "platform/descriptor_output.h"
#include "platform/system_services.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

TEST(Command_line_host, WritesTheLinesOneALineWithLfAsTheyCome) {
  Captured_output out;
  Command_line_host host(std::nullopt, out.Fd());
  host.Add_listing_line("gone");
  // Lines cleared before they are shown must leave no trace in the output.
  host.Clear_listing_lines();
  host.Add_listing_line("Morceau.wav 3:07");
  host.Add_listing_line("");
  host.Add_listing_line("Nombre de fichier du répertoire /m est égal à 2");
  host.Show_listing_lines_modally();
  EXPECT_EQ(out.Bytes(), "Morceau.wav 3:07\n\nNombre de fichier du répertoire /m est égal à 2\n");
  // A long listing goes out in pieces while it is made, not held whole until the end.
  for (int i = 0; i < 10000; ++i) host.Add_listing_line(std::string(20, 'x'));
  // Read before the final showing: of 210069 bytes in all, fewer than 60069 may still be held
  // back.
  EXPECT_GT(out.Bytes().size(), 150000u);
  host.Show_listing_lines_modally();
  // The first three lines take 17, 1 and 51 bytes, accented letters counting two in UTF-8; each
  // later line is 20 letters and a line feed.
  EXPECT_EQ(out.Bytes().size(), 69u + 10000u * 21u);
}

TEST(Command_line_host, AsksNothingAndAnswersTheGivenFileName) {
  Captured_output out;
  Command_line_host named("/tmp/catalogue.htm", out.Fd());
  EXPECT_EQ(named.Ask_listing_file_name(".html", "*.htm"), "/tmp/catalogue.htm");
  EXPECT_FALSE(named.Ask_yes_no("Sorvane", "Voulez-vous ouvrir ce fichier ?"));
  named.Show_progress(3);
  named.Step_progress();
  named.Hide_progress();
  named.Repaint_main_window_now();
  EXPECT_EQ(out.Bytes(), "");
  Command_line_host unnamed(std::nullopt, out.Fd());
  EXPECT_EQ(unnamed.Ask_listing_file_name(".txt", "*.txt"), std::nullopt);
}

TEST(Command_line_host, AFailingShowingThrowsTheMappedCode) {
  Full_device full;
  Command_line_host host(std::nullopt, full.Fd());
  // Outside the try block: the failure is expected from the showing, not from adding a line.
  host.Add_listing_line("a");
  try {
    host.Show_listing_lines_modally();
    ADD_FAILURE() << "no failure";
  } catch (const Listing_error& error) {
    EXPECT_EQ(error.Code(), 101);
  }
}

TEST(Command_line_file_creator, DashIsTheStandardOutputLeftOpenOtherNamesAreFiles) {
  Captured_output out;
  Temp_folder folder;
  const System_services system = Make_system_services();
  Command_line_file_creator files(*system.files, out.Fd());

  auto standard = files.Create("-");
  standard->Write_line("//Le répertoire<br>");
  standard->Close();
  EXPECT_EQ(out.Bytes(), "//Le répertoire<br>\r\n");
  // This lands right after the listing only if Close left the descriptor open.
  Write_all(out.Fd(), "+");  // the standard output stays open

  const auto path = folder.Path() / "-x.txt";
  auto named = files.Create(Utf8_of_path(path));
  named->Write_line("a");
  named->Close();
  EXPECT_EQ(Read_file(path), "a\r\n");
  // Unchanged but for the "+": the named file's line did not reach the standard output.
  EXPECT_EQ(out.Bytes(), "//Le répertoire<br>\r\n+");
}

}  // namespace
}  // namespace sorvane::testing
