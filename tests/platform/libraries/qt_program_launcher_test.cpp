/*
 * Checks which words count as programs and that nothing else is started, using small scripts in a
 * temporary folder. Write makes the files with chosen permissions, and Scoped_path then points the
 * process's PATH at their folders for one test. PATH belongs to the whole process, so these tests
 * cannot share it with others running at the same time in threads.
 */
#include "platform/libraries/qt_program_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// Sets or removes PATH for one test and gives the old one back.
class Scoped_path {
 public:
  explicit Scoped_path(const std::optional<std::string>& path) {
    // The old value is copied before the change, as setenv may invalidate the pointer that getenv
    // gave. An unset PATH leaves old_ empty, so that the destructor unsets it again instead of
    // making it an empty string.
    if (const char* old = std::getenv("PATH")) old_ = old;
    if (path) {
      ::setenv("PATH", path->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  ~Scoped_path() {
    if (old_) {
      ::setenv("PATH", old_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  Scoped_path(const Scoped_path&) = delete;
  Scoped_path& operator=(const Scoped_path&) = delete;

 private:
  std::optional<std::string> old_;
};

class Program_files : public ::testing::Test {
 protected:
  Temp_folder folder;

  std::string Write(const std::string& relative, mode_t mode) {
    const auto path = folder.Write_file(relative, "#!/bin/sh\nexit 0\n").string();
    ::chmod(path.c_str(), mode);
    return path;
  }
};

struct Program_case {
  std::string word;
  std::optional<std::string> path;
};

TEST_F(Program_files, WordNamesAnExecutableFileByPathOrAlongPath) {
  const auto first = Write("first/tool", 0755);
  Write("second/tool", 0755);
  Write("first/other", 0644);
  const auto other = Write("second/other", 0700);
  const auto plain = Write("plain.txt", 0644);
  folder.Make_folder("first/folder");
  folder.Make_folder("second/folder/x");
  const auto root = folder.Directory();
  // The search has to get past an empty entry at the start, a folder that does not exist and
  // another empty entry before "second". Both folders hold a "tool", and the earlier one wins.
  Scoped_path path(":" + root + "/missing:" + root + "/first::" + root + "/second");

  const std::vector<Program_case> cases = {
      {"tool", first},          {"other", other},  // the first folder's "other" cannot be run
      {first, first},           {plain, std::nullopt},    {root + "/first/folder", std::nullopt},
      {"folder", std::nullopt}, {"absent", std::nullopt}, {root + "/absent", std::nullopt},
      {"", std::nullopt},
  };
  Qt_program_launcher launcher;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Program_file_path(c.word), c.path);
    EXPECT_EQ(launcher.Is_program_file(c.word), c.path.has_value());
  }
}

TEST_F(Program_files, WithoutPathOnlyPathsNamePrograms) {
  const auto tool = Write("tool", 0755);
  Scoped_path path(std::nullopt);
  EXPECT_EQ(Program_file_path("tool"), std::nullopt);
  EXPECT_EQ(Program_file_path(tool), tool);
}

TEST_F(Program_files, StartsNothingThatIsNoProgramFile) {
  Qt_program_launcher launcher;
  const auto plain = Write("plain.txt", 0644);
  // An empty argument list has no program word at all, and has to give false like the others.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {plain}, {plain, "x"}, {folder.Directory() + "/absent"}}) {
    EXPECT_FALSE(launcher.Start_detached(arguments));
  }
}

}  // namespace
}  // namespace sorvane::testing
