#include "platform/posix/posix_listing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "support/posix/deep_folder.h"
#include "support/posix/faulty_system_calls.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Names_in;
using testing::Read_file;
using testing::Temp_folder;

// Runs `action` and returns the code of the Listing_error it throws, or -1 when it throws none.
template <typename Action>
int Error_code_of(Action&& action) {
  try {
    action();
  } catch (const Listing_error& error) {
    return error.Code();
  }
  return -1;
}

std::string With_line_ends(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Ignores a signal for as long as it lives.
class Ignored_signal {
 public:
  explicit Ignored_signal(int signal) : signal_(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(signal_, &ignore, &previous_);
  }
  ~Ignored_signal() { ::sigaction(signal_, &previous_, nullptr); }
  Ignored_signal(const Ignored_signal&) = delete;
  Ignored_signal& operator=(const Ignored_signal&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

// Caps the size of the files that this process writes, so that write() stores only part of what
// it is given and then fails with EFBIG. Lift() gives the old limit back early.
class File_size_limit {
 public:
  explicit File_size_limit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit capped = previous_;
    capped.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
  }
  ~File_size_limit() { Lift(); }
  File_size_limit(const File_size_limit&) = delete;
  File_size_limit& operator=(const File_size_limit&) = delete;
  void Lift() { ::setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  rlimit previous_{};
  Ignored_signal no_signal_{SIGXFSZ};
};

class Listing_file_test : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

  Temp_folder folder_;
  Posix_listing_file_creator creator_;
};

struct Content_case {
  const char* description;
  std::vector<std::string> lines;
};

TEST_F(Listing_file_test, WritesEachLineWithCrLfAndNothingElse) {
  const std::vector<Content_case> cases = {
      {"no line", {}},
      {"lines as given, UTF-8 kept, no BOM",
       {"Liste du répertoire", "", "\t<li>Été à Noël.mp3 3:07<br>", "last line"}},
      {"more lines than the buffer holds", std::vector<std::string>(3000, std::string(99, 'x'))},
      {"one line longer than the buffer",
       {"before", std::string(3 * Posix_listing_file::Buffer_size, 'y'), "after"}},
  };
  for (const Content_case& c : cases) {
    SCOPED_TRACE(c.description);
    const std::string path = Path("listing.txt");
    auto file = creator_.Create(path);
    for (const auto& line : c.lines) file->Write_line(line);
    file->Close();
    EXPECT_EQ(Read_file(path), With_line_ends(c.lines));
  }
}

TEST_F(Listing_file_test, ReplacesAnExistingFile) {
  folder_.Write_file("listing.txt", std::string(100000, 'o'));
  auto file = creator_.Create(Path("listing.txt"));
  file->Write_line("new");
  file->Close();
  EXPECT_EQ(Read_file(Path("listing.txt")), "new\r\n");
}

TEST_F(Listing_file_test, CreatesTheFileWithTheUmaskApplied) {
  const mode_t previous = ::umask(027);
  auto file = creator_.Create(Path("listing.txt"));
  ::umask(previous);
  file->Close();
  struct stat status {};
  ASSERT_EQ(::stat(Path("listing.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(Listing_file_test, FailingCreationThrowsTheMappedCode) {
  folder_.Write_file("plain.txt", "x");
  folder_.Make_folder("folder");
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
  struct Case {
    const char* description;
    std::string path;
    int code;
  };
  const std::vector<Case> cases = {
      {"missing folder", Path("missing/listing.txt"), 2},
      {"a folder", Path("folder"), 3},
      {"under a plain file", Path("plain.txt/listing.txt"), 3},
      {"name too long", Path(std::string(300, 'n') + ".txt"), 3},
      {"FIFO without a reader fails instead of waiting", Path("pipe.txt"), ENXIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(Error_code_of([&] { creator_.Create(c.path); }), c.code);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(Listing_file_test, FolderWithoutWriteRightIsAccessRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write anywhere";
  const auto locked = folder_.Make_folder("locked");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  EXPECT_EQ(Error_code_of([&] { creator_.Create((locked / "listing.txt").string()); }), 5);
}

TEST_F(Listing_file_test, FullDiskFailsOnWriteOrClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    SCOPED_TRACE("a few lines: the failure comes with the closing flush");
    auto file = creator_.Create("/dev/full");
    file->Write_line("a line");
    EXPECT_EQ(Error_code_of([&] { file->Close(); }), 101);
  }
  {
    SCOPED_TRACE("a full buffer: the failure comes with the write");
    auto file = creator_.Create("/dev/full");
    EXPECT_EQ(
        Error_code_of([&] { file->Write_line(std::string(Posix_listing_file::Buffer_size, 'z')); }),
        101);
  }
}

TEST_F(Listing_file_test, ShortWriteIsDetectedAndWhatReachedTheDiskStays) {
  const std::string path = Path("listing.txt");
  const rlim_t limit = 1000;
  auto file = creator_.Create(path);
  File_size_limit cap(limit);
  // A full buffer goes out at once: write() stores the first 1000 bytes, then refuses the rest.
  EXPECT_EQ(
      Error_code_of([&] { file->Write_line(std::string(Posix_listing_file::Buffer_size, 'L')); }),
      EFBIG);

  // The failed buffer is dropped: the next line starts right after the bytes that were stored.
  cap.Lift();
  file->Write_line("after");
  file->Close();
  EXPECT_EQ(Read_file(path), std::string(limit, 'L') + "after\r\n");
}

TEST_F(Listing_file_test, CreatorStaysUsableAfterAFailure) {
  EXPECT_EQ(Error_code_of([&] { creator_.Create(Path("missing/listing.txt")); }), 2);
  if (std::filesystem::exists("/dev/full")) {
    auto full = creator_.Create("/dev/full");
    full->Write_line("lost");
    EXPECT_EQ(Error_code_of([&] { full->Close(); }), 101);
  }
  auto file = creator_.Create(Path("listing.txt"));
  file->Write_line("fine");
  file->Close();
  EXPECT_EQ(Read_file(Path("listing.txt")), "fine\r\n");
}

TEST_F(Listing_file_test, DestinationIsReplacedOnlyOnceTheNewFileIsWhole) {
  struct Case {
    const char* description;
    testing::Fault fault;
    int code;
  };
  const std::vector<Case> cases = {
      {"disk full part way", {testing::Call::Write, ENOSPC, 10}, 101},
      {"write-back fails", {testing::Call::Sync, EIO}, EIO},
      {"close fails", {testing::Call::Close, EIO}, EIO},
      {"rename refused", {testing::Call::Rename_at, EACCES}, 5},
  };
  for (const bool earlier : {true, false}) {
    for (const Case& c : cases) {
      // Only a file that replaces another is made durable first.
      if (!earlier && c.fault.call == testing::Call::Sync) continue;
      SCOPED_TRACE(std::string(c.description) + (earlier ? ", over an earlier file" : ""));
      const std::string path = Path("listing.txt");
      std::filesystem::remove(path);
      if (earlier) folder_.Write_file("listing.txt", "earlier\r\n");
      testing::Faulty_system_calls calls(c.fault);
      EXPECT_EQ(Error_code_of([&] {
                  auto file = Posix_listing_file::Create(path, calls.Calls());
                  for (int i = 0; i < 5; ++i) file->Write_line("a new line");
                  file->Close();
                }),
                c.code);
      EXPECT_GE(calls.Failures(), 1);  // folders are closed through the same call
      if (earlier) {
        EXPECT_EQ(Read_file(path), "earlier\r\n");
        EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"listing.txt"});
      } else {
        EXPECT_TRUE(Names_in(folder_.Path()).empty());
      }
    }
  }
}

TEST_F(Listing_file_test, RunStoppedWithoutCloseLeavesTheDestinationAsItWas) {
  {
    auto file = creator_.Create(Path("new.txt"));
    file->Write_line(std::string(3 * Posix_listing_file::Buffer_size, 'x'));
  }
  folder_.Write_file("listing.txt", "earlier\r\n");
  {
    auto file = creator_.Create(Path("listing.txt"));
    file->Write_line(std::string(3 * Posix_listing_file::Buffer_size, 'x'));
  }
  EXPECT_EQ(Read_file(Path("listing.txt")), "earlier\r\n");
  EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"listing.txt"});
}

TEST_F(Listing_file_test, NewFileLiesBesideTheDestinationUnderAHiddenName) {
  folder_.Write_file("catalogue.txt", "earlier\r\n");
  auto file = creator_.Create(Path("catalogue.txt"));
  file->Write_line("new");
  const auto during = Names_in(folder_.Path());
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].substr(0, 23), ".catalogue.txt.sorvane-");
  EXPECT_EQ(during[0].size(), 29u);
  EXPECT_EQ(Read_file(Path("catalogue.txt")), "earlier\r\n");
  file->Close();
  EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"catalogue.txt"});
  EXPECT_EQ(Read_file(Path("catalogue.txt")), "new\r\n");
}

TEST_F(Listing_file_test, KeepsThePermissionBitsOfTheFileItReplaces) {
  folder_.Write_file("listing.txt", "earlier");
  ASSERT_EQ(::chmod(Path("listing.txt").c_str(), 0604), 0);
  const mode_t previous = ::umask(077);
  auto file = creator_.Create(Path("listing.txt"));
  ::umask(previous);
  file->Close();
  struct stat status {};
  ASSERT_EQ(::stat(Path("listing.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

TEST_F(Listing_file_test, ReplacesTheFileALinkPointsToAndKeepsTheLink) {
  folder_.Write_file("real/listing.txt", "earlier");
  std::filesystem::create_symlink("real/listing.txt", folder_.Path() / "link.txt");
  std::filesystem::create_symlink("link.txt", folder_.Path() / "link-to-link.txt");
  std::filesystem::create_symlink("real/new.txt", folder_.Path() / "dangling.txt");
  for (const char* name : {"link.txt", "link-to-link.txt", "dangling.txt"}) {
    SCOPED_TRACE(name);
    auto file = creator_.Create(Path(name));
    file->Write_line(name);
    file->Close();
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path() / name));
    EXPECT_EQ(Read_file(Path(name)), std::string(name) + "\r\n");
  }
  EXPECT_EQ(Read_file(Path("real/new.txt")), "dangling.txt\r\n");
}

TEST_F(Listing_file_test, FolderWithoutWriteRightButWritableFileIsWrittenInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write anywhere";
  const auto locked = folder_.Make_folder("locked");
  folder_.Write_file("locked/listing.txt", "earlier\r\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  auto file = creator_.Create((locked / "listing.txt").string());
  file->Write_line("in place");
  file->Close();
  EXPECT_EQ(Read_file(locked / "listing.txt"), "in place\r\n");
}

TEST_F(Listing_file_test, OfTwoRunsOnOneFileTheLastToFinishWinsWhole) {
  auto first = creator_.Create(Path("listing.txt"));
  auto second = creator_.Create(Path("listing.txt"));
  for (int i = 0; i < 1000; ++i) {
    first->Write_line("first " + std::to_string(i));
    second->Write_line("second " + std::to_string(i));
  }
  second->Close();
  first->Close();
  const std::string bytes = Read_file(Path("listing.txt"));
  EXPECT_EQ(bytes.substr(0, 9), "first 0\r\n");
  EXPECT_EQ(bytes.find("second"), std::string::npos);
  EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"listing.txt"});
}

TEST_F(Listing_file_test, WritesInAFolderDeeperThanThePathLimit) {
  testing::Deep_folder chain(folder_.Path(), 4200);
  chain.Add("listing.txt", "earlier\r\n");
  auto file = creator_.Create(chain.Path() + "/listing.txt");
  file->Write_line("deep");
  file->Close();
  const int fd = Open_folder(chain.Path(), Real_system_calls()).Release();
  const int listing = ::openat(fd, "listing.txt", O_RDONLY);
  char bytes[16] = {};
  EXPECT_EQ(::read(listing, bytes, sizeof bytes), 6);
  EXPECT_STREQ(bytes, "deep\r\n");
  ::close(listing);
  ::close(fd);
}

class Pipe_test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(ends_), 0); }
  void TearDown() override {
    for (int fd : ends_) {
      if (fd >= 0) ::close(fd);
    }
  }

  int ends_[2] = {-1, -1};
};

TEST_F(Pipe_test, DescriptorOfTheCallerIsWrittenButLeftOpen) {
  auto file = Posix_listing_file::On_descriptor(ends_[1]);
  file->Write_line("one");
  file->Write_line("two");
  file->Close();
  file.reset();
  EXPECT_NE(::fcntl(ends_[1], F_GETFD), -1);

  ::close(ends_[1]);
  ends_[1] = -1;
  std::string received;
  char chunk[64];
  for (ssize_t n; (n = ::read(ends_[0], chunk, sizeof chunk)) > 0;) received.append(chunk, n);
  EXPECT_EQ(received, "one\r\ntwo\r\n");
}

TEST_F(Pipe_test, PipeWithoutReaderIsAnError) {
  Ignored_signal no_sigpipe(SIGPIPE);
  ::close(ends_[0]);
  ends_[0] = -1;
  auto file = Posix_listing_file::On_descriptor(ends_[1]);
  file->Write_line("nobody reads this");
  EXPECT_EQ(Error_code_of([&] { file->Close(); }), EPIPE);
}

}  // namespace
}  // namespace sorvane
