#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/libraries/gio_desktop.h"
#include "support/temp_folder.h"

extern char** environ;

namespace sorvane::testing {
namespace {

constexpr int Cannot_isolate = 77;

// The drive menu that a mount table of the test's own gives, in the user's home `home`. The
// probe program runs in a mount namespace of its own, where the table is mounted over its
// /proc/self/mountinfo, the file GIO reads; the real table and GIO's real rule do the rest.
// Nothing when this system lets no namespace be made (neither root nor user namespaces).
std::optional<std::vector<std::string>> Drive_menu_of_table(const std::string& mountinfo,
                                                            const std::string& home) {
  Temp_folder folder;
  const std::string table = folder.Write_file("mountinfo", mountinfo).string();
  std::string probe = SORVANE_DRIVE_MENU_PROBE;
  std::vector<std::string> environment = {"HOME=" + home};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "HOME=", 5) != 0) environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  char* argv[] = {probe.data(), nullptr};

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Between fork and exec the child only makes system calls: the test program has threads.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      ::_exit(Cannot_isolate);
    }
    // Private first, so that nothing mounted here reaches the system's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(table.c_str(), "/proc/self/mountinfo", nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(Cannot_isolate);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == Cannot_isolate) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe status " << status;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

struct Mount_line {
  const char* line;     // as /proc/self/mountinfo writes it
  const char* offered;  // the menu item it gives, or nullptr
};

// What a desktop user of a laptop with snaps, Docker, a NAS and a USB stick has mounted.
const Mount_line kTable[] = {
    {"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw", "/"},
    {"23 22 7:0 / /snap/core22/1380 ro,nodev shared:2 - squashfs /dev/loop0 ro", nullptr},
    {"24 22 8:2 / /boot/efi rw,relatime shared:3 - vfat /dev/sda2 rw", nullptr},
    {"25 22 0:30 / /var/lib/docker/overlay2/f1/merged rw - overlay overlay rw,lowerdir=/l",
     nullptr},
    {"26 22 0:31 / /run rw,nosuid shared:4 - tmpfs tmpfs rw", nullptr},
    {"27 22 0:32 / /proc rw - proc proc rw", nullptr},
    // Network shares, under /mnt or elsewhere.
    {"28 22 0:33 / /mnt/nas rw - nfs4 nas:/export rw", "/mnt/nas"},
    {"29 22 0:34 / /srv/partage rw - cifs //nas/partage rw", "/srv/partage"},
    // The user's own mounts.
    {"30 22 8:33 / /media/usb rw - vfat /dev/sdz1 rw", "/media/usb"},
    {"31 22 8:34 / /media/Ma\\040clé rw - exfat /dev/sdz2 rw", "/media/Ma clé"},
    {"32 22 8:35 / /mnt/sauvegarde rw - ext4 /dev/sdz3 rw", "/mnt/sauvegarde"},
    {"33 22 0:35 / /home/lea/distant rw - fuse.sshfs lea@serveur: rw", "/home/lea/distant"},
    // FUSE mounts of the desktop itself, one inside a hidden folder.
    {"34 22 0:36 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw", nullptr},
    {"35 22 0:37 / /home/lea/.cache/doc rw - fuse.portal portal rw", nullptr},
    // Bind mounts: of a system folder, and of a folder into the home.
    {"36 22 8:1 /etc /mnt/etc rw - ext4 /dev/sda1 rw", nullptr},
    {"37 22 8:1 /srv/photos /home/lea/photos rw - ext4 /dev/sda1 rw", nullptr},
    // Shown by a file manager, but of a type that gets no item.
    {"38 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro", nullptr},
};

TEST(Gio_mount_table, OffersWhatAFileManagerShowsAndTheUsersOwnMountsOfTheSevenTypesKept) {
  std::string mountinfo;
  std::vector<std::string> expected;
  for (const Mount_line& mount : kTable) {
    mountinfo += mount.line;
    mountinfo += '\n';
    if (mount.offered != nullptr) expected.emplace_back(mount.offered);
  }
  std::sort(expected.begin(), expected.end());
  const auto menu = Drive_menu_of_table(mountinfo, "/home/lea");
  if (!menu) GTEST_SKIP() << "no mount namespace can be made here";
  EXPECT_EQ(*menu, expected);
}

// Whether the kernel's table names a mount on this process's root: in a chroot whose root is a
// plain folder (a package build, a chroot by hand) no mount is shown there.
bool Root_is_a_mount_point() {
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mount_point;
    if (fields >> id >> parent >> device >> root >> mount_point && mount_point == "/") return true;
  }
  return false;
}

TEST(Gio_mount_table, ReadsTheRootFileSystem) {
  if (!Root_is_a_mount_point()) GTEST_SKIP() << "this process's root is no mount point";
  Gio_mount_table table;
  const std::vector<Mount_entry> mounts = table.Read();
  const bool has_root = std::any_of(mounts.begin(), mounts.end(), [](const Mount_entry& entry) {
    return entry.mount_point == "/" && !entry.fs_type.empty() && !entry.source.empty();
  });
  EXPECT_TRUE(has_root);
}

}  // namespace
}  // namespace sorvane::testing
