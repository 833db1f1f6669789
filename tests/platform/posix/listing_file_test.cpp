#include "platform/posix/posix_listing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/xattr.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listing/listing_error.h"
#include "support/error_text.h"
#include "support/posix/deep_folder.h"
#include "support/posix/faulty_system_calls.h"
#include "support/posix/unnamed_files.h"
#include "support/posix/unprivileged_user.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Error_code_of;
using testing::Names_in;
using testing::Read_file;
using testing::Temp_folder;
using testing::Unnamed_files_allowed;
using testing::With_line_ends;
using testing::Without_privileges;

// Writes `lines` to `path` through a listing file and closes it; the code of the failure, or 0
// when there is none.
int Write_listing(const std::string& path, const std::vector<std::string>& lines,
                  const System_calls& calls = Real_system_calls()) {
  return Error_code_of([&] {
    auto file = Posix_listing_file::Create(path, calls);
    for (const auto& line : lines) file->Write_line(line);
    file->Close();
  });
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

struct stat Status_of(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// The value of an extended attribute of a file, or none.
std::optional<std::string> Attribute_of(const std::filesystem::path& path, const char* name) {
  char value[1024];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

// An access ACL in the form the kernel stores it (system.posix_acl_access): the owner, the
// owning group and others as the permission bits give them, one more user (nobody) who may
// read, and the mask.
std::string Acl_with_nobody_reading(mode_t mode) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const auto entry = [&put](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  };
  constexpr std::uint32_t No_id = 0xFFFFFFFF;
  put(2, 4);  // the format's version
  entry(0x01, (mode >> 6) & 7, No_id);
  entry(0x02, 4, testing::Unprivileged_uid);
  entry(0x04, (mode >> 3) & 7, No_id);
  entry(0x10, (mode >> 3) & 7, No_id);
  entry(0x20, mode & 7, No_id);
  return bytes;
}

class Listing_file_test : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
  // Lets nobody make files in the test's folder.
  void Open_the_folder_to_everyone() const { ::chmod(folder_.Path().c_str(), 0777); }

  Temp_folder folder_;
  Posix_listing_file_creator creator_;
};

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
  const auto locked = folder_.Make_folder("locked");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  EXPECT_EQ(
      Without_privileges([&] { return Write_listing((locked / "listing.txt").string(), {"x"}); }),
      5);
  EXPECT_TRUE(Names_in(locked).empty());
}

// Beside the runner's own read-only file (the contract suite's), another user's file that the
// runner may not write is refused, even where the folder would let them put a new file in its
// place.
TEST_F(Listing_file_test, AnotherUsersFileWithoutWriteRightIsNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "the tests' runner has no other user's file to try";
  struct Case {
    const char* name;
    mode_t mode;
  };
  const Case cases[] = {
      {"another user's, readable.txt", 0644},
      {"another user's, private.txt", 0600},
  };
  Open_the_folder_to_everyone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write_file(c.name, "earlier\r\n");
    const std::string path = Path(c.name);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const struct stat before = Status_of(path);
    EXPECT_EQ(Without_privileges([&] { return Write_listing(path, {"new"}); }), 5);
    EXPECT_EQ(Read_file(path).substr(0, 7), "earlier");
    EXPECT_EQ(Status_of(path).st_ino, before.st_ino);
  }
  EXPECT_EQ(Names_in(folder_.Path()).size(), 2u) << "no file left beside";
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
      {"write-back fails", {testing::Call::Sync, EIO}, EIO},
      {"close fails", {testing::Call::Close, EIO}, EIO},
      {"naming the new file fails", {testing::Call::Link_at, ENOSPC}, 101},
      {"rename fails", {testing::Call::Rename_at, ENOSPC}, 101},
  };
  for (const bool earlier : {true, false}) {
    for (const Case& c : cases) {
      // Only a file that replaces another is made durable first; only an unnamed one is named.
      if (!earlier && c.fault.call == testing::Call::Sync) continue;
      if (c.fault.call == testing::Call::Link_at && !Unnamed_files_allowed(folder_.Path())) {
        continue;
      }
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

TEST_F(Listing_file_test, NewFileHasNoNameUntilWholeOrAHiddenOneBesideTheDestination) {
  struct Case {
    const char* description;
    bool unnamed;
  };
  const Case cases[] = {{"unnamed files allowed", true}, {"no unnamed files", false}};
  for (const Case& c : cases) {
    if (c.unnamed && !Unnamed_files_allowed(folder_.Path())) continue;
    SCOPED_TRACE(c.description);
    folder_.Write_file("catalogue.txt", "earlier\r\n");
    // A file system without unnamed files refuses O_TMPFILE.
    std::optional<testing::Faulty_system_calls> without_unnamed_files;
    if (!c.unnamed)
      without_unnamed_files.emplace(testing::Fault{testing::Call::Open_at, EOPNOTSUPP, 0, "."});
    auto file = Posix_listing_file::Create(
        Path("catalogue.txt"), c.unnamed ? Real_system_calls() : without_unnamed_files->Calls());
    file->Write_line(std::string(2 * Posix_listing_file::Buffer_size, 'n'));
    const auto during = Names_in(folder_.Path());
    if (c.unnamed) {
      EXPECT_EQ(during, std::vector<std::string>{"catalogue.txt"});
    } else {
      ASSERT_EQ(during.size(), 2u);
      EXPECT_EQ(during[0].substr(0, 23), ".catalogue.txt.sorvane-");
      EXPECT_EQ(during[0].size(), 29u);
    }
    EXPECT_EQ(Read_file(Path("catalogue.txt")), "earlier\r\n");
    file->Close();
    EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"catalogue.txt"});
    EXPECT_EQ(Read_file(Path("catalogue.txt")).size(), 2 * Posix_listing_file::Buffer_size + 2);
  }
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

TEST_F(Listing_file_test, FolderWithoutWriteRightButWritableFileIsWrittenInPlaceOnceWhole) {
  const auto locked = folder_.Make_folder("locked");
  const auto path = (locked / "listing.txt").string();
  folder_.Write_file("locked/listing.txt", std::string(1000, 'e'));
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  // 1: touched before the listing was whole; 2: not the listing at the end.
  EXPECT_EQ(Without_privileges([&] {
              auto file = Posix_listing_file::Create(path);
              file->Write_line(std::string(2 * Posix_listing_file::Buffer_size, 'n'));
              if (Read_file(path) != std::string(1000, 'e')) return 1;
              file->Write_line("in place");
              file->Close();
              const auto expected =
                  std::string(2 * Posix_listing_file::Buffer_size, 'n') + "\r\nin place\r\n";
              return Read_file(path) == expected ? 0 : 2;
            }),
            0);
  EXPECT_EQ(Names_in(locked), std::vector<std::string>{"listing.txt"});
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

// The kernel follows at most 40 links in one path: a longer chain is refused (ELOOP), as any
// program's open() is refused, and nothing along it is replaced.
TEST_F(Listing_file_test, TheKernelFollowsLinksUpToItsLimitAndRefusesLongerChains) {
  struct Case {
    int links;
    bool to_a_file;
    int code;
  };
  const Case cases[] = {{40, true, 0}, {41, true, ELOOP}, {42, true, ELOOP}, {42, false, ELOOP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + (c.to_a_file ? " links to a file" : " links to none"));
    Temp_folder chain;
    if (c.to_a_file) chain.Write_file("target.txt", "earlier\r\n");
    for (int i = 0; i < c.links; ++i) {
      const std::string next = i + 1 < c.links ? "link" + std::to_string(i + 1) : "target.txt";
      std::filesystem::create_symlink(next, chain.Path() / ("link" + std::to_string(i)));
    }
    EXPECT_EQ(Write_listing((chain.Path() / "link0").string(), {"new"}), c.code);
    for (int i = 0; i < c.links; ++i) {
      EXPECT_TRUE(std::filesystem::is_symlink(chain.Path() / ("link" + std::to_string(i))));
    }
    EXPECT_EQ(Names_in(chain.Path()).size(), static_cast<std::size_t>(c.links) + c.to_a_file);
    if (c.to_a_file) {
      EXPECT_EQ(Read_file(chain.Path() / "target.txt"), c.code == 0 ? "new\r\n" : "earlier\r\n");
    }
  }
}

// What the seam says of the kernel's protection of sticky folders.
bool kernel_protects_links = false;
bool Kernel_protects_links_for_test() {
  return kernel_protects_links;
}

// A link that another user plants in a sticky world-writable folder (/tmp) is not followed, not
// even by the super-user, whose job would otherwise write where that user chose: where the
// kernel protects such folders (fs.protected_symlinks = 1) it refuses to follow the link, and
// where it does not (0, as in many containers) Sorvane applies the kernel's rule itself. The
// links that the rule lets through are followed in both cases.
TEST_F(Listing_file_test, ALinkPlantedInAStickyFolderByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link as another user needs the super-user";
  const bool kernel_protects = Read_file("/proc/sys/fs/protected_symlinks").substr(0, 1) == "1";
  folder_.Write_file("root only.txt", "secret\r\n");
  ASSERT_EQ(::chmod(Path("root only.txt").c_str(), 0600), 0);
  const auto sticky = folder_.Make_folder("sticky");
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  // A sticky folder of the other user's own, and one that anyone may write in, but not sticky.
  const auto theirs = folder_.Make_folder("theirs");
  ASSERT_EQ(::chmod(theirs.c_str(), 01777), 0);
  ASSERT_EQ(::chown(theirs.c_str(), testing::Unprivileged_uid, testing::Unprivileged_gid), 0);
  const auto open = folder_.Make_folder("open");
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const auto plant = [](const std::string& target, const std::filesystem::path& link,
                        bool by_another_user) {
    if (!by_another_user) return ::symlink(target.c_str(), link.c_str());
    return testing::In_child_as_nobody([&] { return ::symlink(target.c_str(), link.c_str()); });
  };
  struct Case {
    const char* description;
    std::filesystem::path in;
    bool by_another_user;
    bool refused;
    std::string written_through;  // the path the listing is written to, below `in`
  };
  const Case cases[] = {
      {"another user's link", sticky, true, true, "catalogue.txt"},
      {"another user's link to a folder on the way", sticky, true, true, "folder/catalogue.txt"},
      {"the runner's own link leading to another user's", sticky, true, true, "relay.txt"},
      {"the runner's own link", sticky, false, false, "catalogue.txt"},
      {"the link of the folder's owner", theirs, true, false, "catalogue.txt"},
      {"another user's link in a folder that is not sticky", open, true, false, "catalogue.txt"},
  };
  System_calls calls = Real_system_calls();
  calls.kernel_protects_links = &Kernel_protects_links_for_test;
  for (const bool setting : {false, true}) {
    kernel_protects_links = setting;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.description) + (setting ? ", protected" : ", not protected"));
      // The seam says the kernel refuses; where it does not really, the case cannot be made.
      if (setting && c.refused && !kernel_protects) continue;
      for (const char* name : {"catalogue.txt", "folder", "relay.txt"}) {
        std::filesystem::remove(c.in / name);
      }
      folder_.Write_file("root only.txt", "secret\r\n");
      ASSERT_EQ(plant(Path("root only.txt"), c.in / "catalogue.txt", c.by_another_user), 0);
      ASSERT_EQ(plant(folder_.Directory(), c.in / "folder", c.by_another_user), 0);
      ASSERT_EQ(plant("catalogue.txt", c.in / "relay.txt", false), 0);
      const std::string listing = (c.in / c.written_through).string();
      const bool on_the_way = c.written_through.starts_with("folder/");
      EXPECT_EQ(Write_listing(listing, {"new"}, calls), c.refused ? 5 : 0);
      EXPECT_EQ(Read_file(Path("root only.txt")),
                c.refused || on_the_way ? "secret\r\n" : "new\r\n");
      EXPECT_EQ(std::filesystem::exists(Path("catalogue.txt")), !c.refused && on_the_way);
      std::filesystem::remove(Path("catalogue.txt"));
      EXPECT_TRUE(std::filesystem::is_symlink(c.in / "catalogue.txt"));
    }
  }
  kernel_protects_links = false;
  EXPECT_EQ(Names_in(folder_.Path()),
            (std::vector<std::string>{"open", "root only.txt", "sticky", "theirs"}));
}

TEST_F(Listing_file_test, KeepsTheOwnerGroupAclAndExtendedAttributesOfTheFileItReplaces) {
  const bool super_user = ::geteuid() == 0;
  folder_.Write_file("listing.txt", "earlier");
  const std::string path = Path("listing.txt");
  if (super_user) {
    ASSERT_EQ(::chown(path.c_str(), testing::Unprivileged_uid, testing::Unprivileged_gid), 0);
  }
  ASSERT_EQ(::chmod(path.c_str(), super_user ? 02640 : 0640), 0);
  const std::string acl = Acl_with_nobody_reading(0640);
  if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
      ::setxattr(path.c_str(), "user.sorvane.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the file system keeps no ACL or extended attribute";
  }
  const struct stat before = Status_of(path);
  const auto acl_before = Attribute_of(path, "system.posix_acl_access");
  ASSERT_EQ(Write_listing(path, {"new"}), 0);
  const struct stat after = Status_of(path);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Attribute_of(path, "system.posix_acl_access"), acl_before);
  EXPECT_EQ(Attribute_of(path, "user.sorvane.note"), "kept");
  EXPECT_EQ(Read_file(path), "new\r\n");
}

// A folder's default ACL gives a new file an ACL of its own: the file that replaces one without
// an ACL must not take it.
TEST_F(Listing_file_test, AFolderDefaultAclIsNotGivenToTheFileThatReplacesOneWithout) {
  const auto shared = folder_.Make_folder("shared");
  folder_.Write_file("shared/listing.txt", "earlier");
  const std::string path = (shared / "listing.txt").string();
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const std::string acl = Acl_with_nobody_reading(0755);
  if (::setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system keeps no ACL";
  }
  ASSERT_EQ(Write_listing(path, {"new"}), 0);
  EXPECT_EQ(Attribute_of(path, "system.posix_acl_access"), std::nullopt);
  EXPECT_EQ(Status_of(path).st_mode & 07777, 0644u);
  EXPECT_EQ(Read_file(path), "new\r\n");
}

// What a replacing file could not keep (an attribute the system refuses to set, a group the
// runner is not in, an owner who is someone else) is kept by writing the listing into the
// file itself, once whole. So is another user's file in a sticky folder, which only its owner
// may rename over.
TEST_F(Listing_file_test, WhatANewFileCouldNotKeepIsKeptByWritingInPlace) {
  const bool super_user = ::geteuid() == 0;
  struct Case {
    const char* description;
    bool needs_super_user;
    uid_t owner;
    gid_t group;
    mode_t mode;
    mode_t folder_mode;
    std::optional<testing::Fault> fault;
  };
  const Case cases[] = {
      {"an attribute that cannot be set", false, ::geteuid(), ::getegid(), 0644, 0777,
       testing::Fault{testing::Call::Set_attribute, EPERM, 0, "user.sorvane.note"}},
      {"nobody's file in a group nobody is not in",
       true,
       testing::Unprivileged_uid,
       0,
       0664,
       0777,
       {}},
      {"another user's file that nobody may write", true, 0, 0, 0666, 0777, {}},
      {"the same in a sticky folder", true, 0, 0, 0666, 01777, {}},
  };
  for (const Case& c : cases) {
    if (c.needs_super_user && !super_user) continue;
    SCOPED_TRACE(c.description);
    ASSERT_EQ(::chmod(folder_.Path().c_str(), c.folder_mode), 0);
    const std::string path = Path("listing.txt");
    folder_.Write_file("listing.txt", std::string(1000, 'e'));
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (::setxattr(path.c_str(), "user.sorvane.note", "kept", 4, 0) != 0) {
      GTEST_SKIP() << "the file system keeps no extended attribute";
    }
    const struct stat before = Status_of(path);
    std::optional<testing::Faulty_system_calls> calls;
    if (c.fault) calls.emplace(*c.fault);
    const auto run = [&] {
      return Write_listing(path, {"new"}, calls ? calls->Calls() : Real_system_calls());
    };
    EXPECT_EQ(c.needs_super_user ? Without_privileges(run) : run(), 0);
    const struct stat after = Status_of(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(Attribute_of(path, "user.sorvane.note"), "kept");
    EXPECT_EQ(Read_file(path), "new\r\n");
    EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"listing.txt"});
    std::filesystem::remove(path);
  }
}

// Where renaming cannot put the new file in the earlier one's place, the whole listing is
// copied into the earlier file, which keeps everything else; a copy that fails is reported.
TEST_F(Listing_file_test, WhereRenamingIsRefusedTheWholeListingIsCopiedInPlace) {
  struct Case {
    const char* description;
    std::vector<testing::Fault> faults;
    int code;
  };
  const std::vector<std::string> lines(3, "a new line");
  const Case cases[] = {
      {"a bind-mounted file", {{testing::Call::Rename_at, EBUSY}}, 0},
      {"another file system", {{testing::Call::Rename_at, EXDEV}}, 0},
      {"another user's file in a sticky folder", {{testing::Call::Rename_at, EPERM}}, 0},
      {"a folder that takes no new name", {{testing::Call::Rename_at, EACCES}}, 0},
      {"no room for the longer listing",
       {{testing::Call::Rename_at, EBUSY}, {testing::Call::Allocate, ENOSPC}},
       101},
      // The write that crosses the mark is the copy's, after the 36 bytes of the new file.
      {"the copy fails part way",
       {{testing::Call::Rename_at, EBUSY}, {testing::Call::Write, EIO, 40}},
       EIO},
  };
  const std::string path = Path("listing.txt");
  const std::string earlier(20, 'e');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    folder_.Write_file("listing.txt", earlier);
    const ino_t earlier_file = Status_of(path).st_ino;
    testing::Faulty_system_calls calls(c.faults);
    EXPECT_EQ(Write_listing(path, lines, calls.Calls()), c.code);
    EXPECT_EQ(Status_of(path).st_ino, earlier_file);
    if (c.code == 0) {
      EXPECT_EQ(Read_file(path), With_line_ends(lines));
    } else if (c.code == 101) {
      EXPECT_EQ(Read_file(path), earlier);
    }
    EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"listing.txt"});
  }
}

// A file mounted over the destination, as a container's volume of one file is: no rename can
// replace it, so the listing is copied into it.
// A run killed outright where the file system makes no unnamed file leaves its hidden file
// (as every run of earlier versions stopped by a signal did). The next run on the same
// destination removes those that are the runner's own plain files and have long been left
// unwritten; nothing else.
TEST_F(Listing_file_test, LeftOverHiddenFilesOfKilledRunsAreRemovedByTheNextRun) {
  const std::time_t now = std::time(nullptr);
  const std::time_t two_hours_ago = now - 2 * 60 * 60;
  struct Case {
    const char* name;
    std::time_t written;
    bool removed;
  };
  const Case cases[] = {
      {".catalogue.txt.sorvane-k3X9qa", two_hours_ago, true},
      {".catalogue.txt.sorvane-recent", now - 60, false},
      {".catalogue.txt.sorvane-k3X9q", two_hours_ago, false},
      {".catalogue.txt.sorvane-k3X9q.", two_hours_ago, false},
      {".catalogue.txt.sorvane-k3X9qab", two_hours_ago, false},
      {".catalogue.htm.sorvane-k3X9qa", two_hours_ago, false},
      {"catalogue.txt.sorvane-k3X9qa", two_hours_ago, false},
  };
  folder_.Write_file("catalogue.txt", "earlier\r\n");
  for (const Case& c : cases) {
    folder_.Write_file(c.name, "left over");
    folder_.Set_time(c.name, c.written);
  }
  // Not a plain file, or not the runner's own: kept.
  folder_.Make_folder(".catalogue.txt.sorvane-folder");
  folder_.Set_time(".catalogue.txt.sorvane-folder", two_hours_ago);
  std::filesystem::create_symlink("catalogue.txt",
                                  folder_.Path() / ".catalogue.txt.sorvane-linkto");
  if (::geteuid() == 0) {
    folder_.Write_file(".catalogue.txt.sorvane-nobody", "left over");
    ASSERT_EQ(::chown(Path(".catalogue.txt.sorvane-nobody").c_str(), testing::Unprivileged_uid,
                      testing::Unprivileged_gid),
              0);
    folder_.Set_time(".catalogue.txt.sorvane-nobody", two_hours_ago);
  }
  ASSERT_EQ(Write_listing(Path("catalogue.txt"), {"new"}), 0);
  const auto names = Names_in(folder_.Path());
  for (const Case& c : cases) {
    EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.removed ? 0 : 1) << c.name;
  }
  EXPECT_EQ(names.size(), 9u + (::geteuid() == 0));
  EXPECT_EQ(Read_file(Path("catalogue.txt")), "new\r\n");
}

class Bind_mounted_listing_file_test : public Listing_file_test {
 protected:
  void SetUp() override {
    folder_.Write_file("host catalogue.txt", std::string(1000, 'e'));
    folder_.Write_file("catalogue.txt");
    if (::mount(Path("host catalogue.txt").c_str(), Path("catalogue.txt").c_str(), nullptr, MS_BIND,
                nullptr) != 0) {
      GTEST_SKIP() << "no bind mount here (the tests run without the super-user)";
    }
    mounted_ = Path("catalogue.txt");
  }
  void TearDown() override {
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
  }

  std::string mounted_;
};

TEST_F(Bind_mounted_listing_file_test, IsWrittenInPlaceEveryRun) {
  for (const char* line : {"first run", "second"}) {
    ASSERT_EQ(Write_listing(mounted_, {line}), 0);
    EXPECT_EQ(Read_file(Path("host catalogue.txt")), std::string(line) + "\r\n");
  }
  ::umount2(mounted_.c_str(), MNT_DETACH);
  mounted_.clear();
  EXPECT_EQ(Names_in(folder_.Path()),
            (std::vector<std::string>{"catalogue.txt", "host catalogue.txt"}));
  EXPECT_EQ(Read_file(Path("catalogue.txt")), "");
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

// What is not a file on a disk is written as the lines come: a pipe named through /proc, as
// /dev/stdout names the standard output, and a FIFO with a reader.
TEST_F(Pipe_test, PipesAndFifosNamedAsFilesAreWrittenInPlace) {
  Temp_folder folder;
  const auto fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fifo_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo_reader, 0);
  // What was not written is not waited for.
  ASSERT_EQ(::fcntl(ends_[0], F_SETFL, O_NONBLOCK), 0);
  struct Case {
    std::string path;
    int reader;
  };
  const Case cases[] = {
      {"/proc/self/fd/" + std::to_string(ends_[1]), ends_[0]},
      {"/dev/fd/" + std::to_string(ends_[1]), ends_[0]},
      {fifo.string(), fifo_reader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Write_listing(c.path, {"one", "two"}), 0);
    char received[64] = {};
    EXPECT_EQ(::read(c.reader, received, sizeof received), 10);
    EXPECT_STREQ(received, "one\r\ntwo\r\n");
  }
  ::close(fifo_reader);
  EXPECT_EQ(Names_in(folder.Path()), std::vector<std::string>{"fifo"});
}

}  // namespace
}  // namespace sorvane
