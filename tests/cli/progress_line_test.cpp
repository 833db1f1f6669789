/*
 * Checks the text made from given figures, then what reaches the terminal as folders are begun.
 * The running line writes to a string stream and takes its time from a variable the test moves by
 * hand, so nothing waits.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace sorvane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(Progress_line, TellsTheFiguresAndTheFolderWithinTheTerminalsWidth) {
  struct Case {
    std::size_t folders, files;
    seconds spent;
    const char* folder;
    int columns;
    const char* text;
  };
  // The two narrow cases stop one column short of the width: in 44 columns, 36 characters and the
  // 7 of "…in/Été" make 43; in 20 columns, 19 are kept.
  const Case cases[] = {
      {1, 1, seconds(5), "/m", 80, "Lu : 1 dossier, 1 fichier, 0:05 ; /m"},
      {12345, 1234567, seconds(3725), "/musique/Jazz", 80,
       "Lu : 12 345 dossiers, 1 234 567 fichiers, 1:02:05 ; /musique/Jazz"},
      // The folder's start goes first; a name's control characters cannot reach the terminal.
      {2, 0, seconds(61), "/très/long/chemin/Été", 44,
       "Lu : 2 dossiers, 0 fichiers, 1:01 ; …in/Été"},
      {2, 0, seconds(0), "/a\x1b[31m\n", 80, "Lu : 2 dossiers, 0 fichiers, 0:00 ; /a?[31m?"},
      {2, 0, seconds(0), "/a", 20, "Lu : 2 dossiers, 0 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Progress_line::Text(c.folders, c.files, c.spent, c.folder, c.columns), c.text);
  }
}

TEST(Progress_line, RewritesItselfAtMostFourTimesASecondAndIsRubbedOutAtTheEnd) {
  std::ostringstream terminal;
  auto now = std::chrono::steady_clock::time_point();
  {
    Progress_line line(terminal, 80, [&] { return now; });
    line.Folder_begun("/a", 3);  // too soon after the start: nothing yet
    EXPECT_EQ(terminal.str(), "");
    now += milliseconds(300);
    line.Folder_begun("/a/bb", 2);
    EXPECT_EQ(terminal.str(), "\rLu : 2 dossiers, 5 fichiers, 0:00 ; /a/bb");
    now += milliseconds(100);
    // Too soon after the last write to show, yet counted: the next line tells 3 + 2 + 1 + 0 = 6
    // files.
    line.Folder_begun("/a/c", 1);
    EXPECT_EQ(terminal.str(), "\rLu : 2 dossiers, 5 fichiers, 0:00 ; /a/bb");
    now += milliseconds(200);
    terminal.str("");
    line.Folder_begun("/d", 0);
    // A shorter line rubs out the end of the longer one.
    EXPECT_EQ(terminal.str(), "\rLu : 4 dossiers, 6 fichiers, 0:00 ; /d   ");
    terminal.str("");
  }
  // The 38 spaces cover the last text, 36 characters and "/d"; the 3 columns beyond were already
  // blanked.
  EXPECT_EQ(terminal.str(), "\r" + std::string(38, ' ') + "\r");
}

}  // namespace
}  // namespace sorvane
