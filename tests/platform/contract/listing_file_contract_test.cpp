// What every system's listing file does: the lines' bytes exactly, the earlier file replaced
// only once the new one is whole, and a failure, a stopped run or a file the runner may not
// write leaving the earlier file as it was, with nothing beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/buffered_listing_file.h"
#include "platform/contract/contract_system.h"
#include "support/error_text.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

constexpr std::size_t Buffer_size = Buffered_listing_file::Buffer_size;

int Write_listing(const std::string& path, const std::vector<std::string>& lines) {
  return Error_code_of([&] {
    auto file = This_system().Create_listing_file(path);
    for (const auto& line : lines) file->Write_line(line);
    file->Close();
  });
}

constexpr int Access_refused = 5;
constexpr int Disk_full = 101;

class Listing_file_contract : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return This_system().Joined(folder_.Directory(), name);
  }
  std::string Bytes_of(const std::string& name) const {
    return Read_file(folder_.Path() / Path_of_utf8(name));
  }
  std::vector<std::string> Names() const { return Names_in(folder_.Path()); }

  Temp_folder folder_;
};

TEST_F(Listing_file_contract, WritesEachLineWithCrLfAndNothingElse) {
  struct Case {
    const char* description;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no line", {}},
      {"UTF-8 kept, no BOM", {"Liste du répertoire", "", "\t<li>Été à Noël 音楽.mp3 3:07<br>"}},
      {"more lines than the buffer holds", std::vector<std::string>(3000, std::string(99, 'x'))},
      {"one line longer than the buffer", {"before", std::string(3 * Buffer_size, 'y'), "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    ASSERT_EQ(Write_listing(Path("catalogue é.txt"), c.lines), 0);
    EXPECT_EQ(Bytes_of("catalogue é.txt"), With_line_ends(c.lines));
    EXPECT_EQ(Names(), std::vector<std::string>{"catalogue é.txt"});
  }
}

TEST_F(Listing_file_contract, ReplacesTheEarlierFileOnlyOnceTheNewOneIsWhole) {
  folder_.Write_file("catalogue.txt", std::string(100000, 'o'));
  auto file = This_system().Create_listing_file(Path("catalogue.txt"));
  file->Write_line(std::string(2 * Buffer_size, 'n'));
  EXPECT_EQ(Bytes_of("catalogue.txt"), std::string(100000, 'o'));
  file->Close();
  EXPECT_EQ(Bytes_of("catalogue.txt"), std::string(2 * Buffer_size, 'n') + "\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"catalogue.txt"});
  // Closing again changes nothing; a line after the closing is refused.
  file->Close();
  EXPECT_NE(Error_code_of([&] { file->Write_line("late"); }), 0);
  EXPECT_EQ(Bytes_of("catalogue.txt"), std::string(2 * Buffer_size, 'n') + "\r\n");
}

TEST_F(Listing_file_contract, ARunThatStopsLeavesTheDestinationAsItWas) {
  folder_.Write_file("old.txt", "the old listing\r\n");
  {
    auto replacing = This_system().Create_listing_file(Path("old.txt"));
    auto creating = This_system().Create_listing_file(Path("new.txt"));
    replacing->Write_line(std::string(2 * Buffer_size, 'x'));
    creating->Write_line("never closed");
  }
  EXPECT_EQ(Bytes_of("old.txt"), "the old listing\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});
}

// The disk fills up as the listing is written (part way, or with the last lines that the
// closing writes), before it is whole: the failure is "Disque plein." and the earlier file, or
// its absence, stays.
TEST_F(Listing_file_contract, AFullDiskFailsAndLeavesTheEarlierFile) {
  const std::vector<std::string> lines(3000, std::string(99, 'x'));
  for (const bool earlier : {true, false}) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{1000}, 2 * Buffer_size + 10}) {
      SCOPED_TRACE(std::to_string(room) + " bytes of room" + (earlier ? ", an earlier file" : ""));
      if (earlier) folder_.Write_file("catalogue.txt", "earlier\r\n");
      EXPECT_EQ(Error_code_of([&] {
                  auto file = This_system().Create_listing_file_filling_the_disk_after(
                      Path("catalogue.txt"), room);
                  for (const auto& line : lines) file->Write_line(line);
                  file->Close();
                }),
                Disk_full);
      if (earlier) {
        EXPECT_EQ(Bytes_of("catalogue.txt"), "earlier\r\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"catalogue.txt"});
        std::filesystem::remove(folder_.Path() / "catalogue.txt");
      }
      EXPECT_TRUE(Names().empty());
    }
  }
}

// A file that the runner could not open for writing is never replaced, even where the folder
// would let a new file take its place: "Accès au fichier refusé.", and its bytes stay.
TEST_F(Listing_file_contract, AFileTheRunnerMayNotWriteIsNeverReplaced) {
  folder_.Write_file("read only.txt", "earlier\r\n");
  This_system().Make_read_only(folder_, "read only.txt");
  const std::string path = Path("read only.txt");
  EXPECT_EQ(This_system().Without_privileges([&] { return Write_listing(path, {"new"}); }),
            Access_refused);
  EXPECT_EQ(Bytes_of("read only.txt"), "earlier\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"read only.txt"});
}

}  // namespace
}  // namespace sorvane::testing
