#include "platform/posix/posix_listing_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/posix/error_codes.h"
#include "platform/posix/kept_attributes.h"
#include "platform/posix/protected_links.h"

namespace sorvane {

namespace {

// The folder part and the name part of a path: "/a/b" gives "/a" and "b", "b" gives "." and
// "b", "/b" gives "/" and "b".
struct Split_path {
  std::string folder;
  std::string name;
};

Split_path Split(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  const auto folder_end = path.find_last_not_of('/', slash);
  return {folder_end == std::string::npos ? "/" : path.substr(0, folder_end + 1),
          path.substr(slash + 1)};
}

// The path that a chain of symbolic links ends at, as their texts tell it: the place of the file
// that the kernel, which has followed them, found there (or of the name it did not find). A link
// that cannot be read ends the chain there.
std::string Final_destination(std::string path, const System_calls& calls) {
  // The system's own limit on the links of one path.
  constexpr int Most_links = 40;
  for (int hops = 0; hops < Most_links; ++hops) {
    const Split_path parts = Split(path);
    if (parts.name.empty()) return path;
    Unique_descriptor folder;
    try {
      folder = Open_folder(parts.folder, calls);
    } catch (const Listing_error&) {
      return path;
    }
    struct stat status;
    if (calls.stat_at(folder.Get(), parts.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(status.st_mode)) {
      return path;
    }
    char target[PATH_MAX];
    const ssize_t length =
        calls.read_link_at(folder.Get(), parts.name.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return path;
    const std::string link(target, static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : parts.folder + '/' + link;
  }
  return path;
}

// The file systems whose files are the kernel's own windows on itself (/proc/self/comm): they
// have no earlier listing to keep, and no folder that takes a new file.
bool On_kernel_file_system(int fd, const System_calls& calls) {
  struct statfs file_system;
  if (calls.stat_file_system(fd, &file_system) != 0) return false;
  switch (file_system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// Opens the destination for writing without changing it, as the kernel resolves its name. With
// O_NONBLOCK, so that a FIFO without a reader fails at once (ENXIO) rather than holding the
// window until some program opens it; a file that another program holds a lease on (a file
// server) refuses that, and is then waited for as any opening waits.
int Open_for_writing(int folder, const char* name, int extra, const System_calls& calls) {
  for (const int waiting : {O_NONBLOCK, 0}) {
    int fd;
    do {
      fd = calls.open_at(folder, name, O_WRONLY | O_NOCTTY | O_CLOEXEC | waiting | extra, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
  }
  return -1;
}

bool Same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

Unique_descriptor Open_folder_of(const std::string& folder, const std::string& path,
                                 const System_calls& calls) {
  try {
    return Open_folder(folder, calls);
  } catch (const Listing_error& error) {
    throw error.With_path(path);  // the user named the file, not its folder
  }
}

// The folder that holds the file open at `file`, and its name there: the name the user gave in
// `folder`, or, where that is a link, the place where its links end. None where that place
// cannot be told (a file reached through /proc that has no name left).
struct Place {
  Unique_descriptor folder;
  std::string name;
};
std::optional<Place> Place_of(const std::string& path, Unique_descriptor folder, std::string name,
                              const struct stat& file, const System_calls& calls) {
  struct stat entry;
  if (calls.stat_at(folder.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      Same_file(entry, file)) {
    return Place{std::move(folder), std::move(name)};
  }
  // The kernel has followed the links, refusals and all; their texts only say where the file it
  // opened lies, which the file itself confirms.
  const Split_path parts = Split(Final_destination(path, calls));
  try {
    Place place{Open_folder(parts.folder, calls), parts.name};
    if (calls.stat_at(place.folder.Get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        Same_file(entry, file)) {
      return place;
    }
  } catch (const Listing_error&) {
  }
  return std::nullopt;
}

// The refusals of a rename over a file that writing into it in place gets past: a file
// bind-mounted there (EBUSY), another file system (EXDEV), another user's file in a sticky
// folder or a folder that takes no new name (EPERM, EACCES).
bool Rename_cannot_replace(int error) {
  return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

}  // namespace

std::unique_ptr<Posix_listing_file> Posix_listing_file::Create(const std::string& path,
                                                               const System_calls& calls) {
  const Split_path parts = Split(path);
  if (parts.name.empty()) Throw_errno(EISDIR, path);
  // Where the kernel does not protect sticky folders from planted links, Sorvane follows the
  // path's links itself, refusing those the kernel would refuse, and the kernel then opens a
  // name that is no link (or one of /proc's, which it alone can follow).
  const bool links_followed_here = !calls.kernel_protects_links();
  Unique_descriptor folder;
  std::string name = parts.name;
  int no_link = 0;
  if (links_followed_here) {
    Resolved_path resolved = Resolve_with_protected_links(path, calls);
    folder = std::move(resolved.folder);
    name = std::move(resolved.name);
    no_link = resolved.kernel_link ? 0 : O_NOFOLLOW;
  } else {
    folder = Open_folder_of(parts.folder, path, calls);
  }
  Unique_descriptor destination(Open_for_writing(folder.Get(), name.c_str(), no_link, calls),
                                calls);
  if (!destination) {
    if (errno != ENOENT) Throw_errno(errno, path);
    return std::unique_ptr<Posix_listing_file>(new Posix_listing_file(
        Creating(path, std::move(folder), name, links_followed_here, calls), path, calls));
  }
  struct stat status;
  if (calls.stat_at(destination.Get(), "", &status, AT_EMPTY_PATH) != 0) Throw_errno(errno, path);
  if (S_ISREG(status.st_mode) && !On_kernel_file_system(destination.Get(), calls)) {
    return std::unique_ptr<Posix_listing_file>(new Posix_listing_file(
        Replacing(path, std::move(folder), name, std::move(destination), status, calls), path,
        calls));
  }
  // Written in place as the lines come. O_NONBLOCK was only for the opening.
  const int flags = ::fcntl(destination.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(destination.Get(), F_SETFL, flags & ~O_NONBLOCK) < 0) {
    Throw_errno(errno, path);
  }
  Target target;
  target.fd = destination.Get();
  target.destination = std::move(destination);
  return std::unique_ptr<Posix_listing_file>(
      new Posix_listing_file(std::move(target), path, calls));
}

Posix_listing_file::Target Posix_listing_file::Creating(const std::string& path,
                                                        Unique_descriptor folder, std::string name,
                                                        bool links_followed,
                                                        const System_calls& calls) {
  // Nothing there, or a link that leads to a name not yet taken: the file is made where the
  // links end. Where Sorvane has followed the links itself, the name is where they end; a link
  // put there since is replaced, not followed.
  struct stat entry;
  if (!links_followed &&
      calls.stat_at(folder.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
    const Split_path parts = Split(Final_destination(path, calls));
    if (parts.name.empty()) Throw_errno(EISDIR, path);
    folder = Open_folder_of(parts.folder, path, calls);
    name = parts.name;
  }
  Target target;
  int error = 0;
  target.staging = Staging_file::Beside(std::move(folder), name, 0666, error, calls);
  if (!target.staging) Throw_errno(error, path);
  target.fd = target.staging->Fd();
  target.placement = Placement::Rename;
  return target;
}

Posix_listing_file::Target Posix_listing_file::Replacing(const std::string& path,
                                                         Unique_descriptor folder, std::string name,
                                                         Unique_descriptor destination,
                                                         const struct stat& status,
                                                         const System_calls& calls) {
  Target target;
  target.destination = std::move(destination);
  if (auto place = Place_of(path, std::move(folder), std::move(name), status, calls)) {
    int error = 0;
    target.staging = Staging_file::Beside(std::move(place->folder), place->name,
                                          status.st_mode & 07777, error, calls);
    // Any other refusal would refuse the copy in place too.
    if (!target.staging && error != EACCES && error != EPERM && error != EROFS) {
      Throw_errno(error, path);
    }
  }
  if (target.staging &&
      Keep_attributes(target.destination.Get(), status, target.staging->Fd(), calls)) {
    target.placement = Placement::Rename;
  } else {
    if (!target.staging) target.staging = Staging_file::Apart(path, calls);
    target.placement = Placement::Copy_in_place;
  }
  target.fd = target.staging->Fd();
  return target;
}

std::unique_ptr<Posix_listing_file> Posix_listing_file::On_descriptor(int fd,
                                                                      const System_calls& calls) {
  Target target;
  target.fd = fd;
  target.owned = false;
  return std::unique_ptr<Posix_listing_file>(new Posix_listing_file(std::move(target), {}, calls));
}

Posix_listing_file::Posix_listing_file(Target target, std::string path, const System_calls& calls)
    : Buffered_listing_file(std::move(path)), calls_(calls), target_(std::move(target)) {}

Posix_listing_file::~Posix_listing_file() {
  // Reached without Close only when a run stopped on a failure: the new file goes with the run,
  // and the destination keeps what it held.
  Discard_unless_closed();
}

void Posix_listing_file::Discard() noexcept {
  target_.staging.reset();
  if (target_.owned) target_.destination.Reset();
}

void Posix_listing_file::Throw_closed() const {
  Throw_errno(EBADF, Path());
}

void Posix_listing_file::Write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = calls_.write(target_.fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // write() gives 0 only when it could store nothing at all and names no reason.
    if (written <= 0) Throw_errno(written < 0 ? errno : EIO, Path());
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Posix_listing_file::Put_in_place() {
  if (!target_.owned) return;
  if (target_.placement == Placement::Direct) {
    // close() may be the first to hear of a failed write-back. It is not repeated after EINTR:
    // Linux has released the descriptor by then.
    if (calls_.close(target_.destination.Release()) != 0) Throw_errno(errno, Path());
    return;
  }
  Staging_file& staging = *target_.staging;
  const bool replaces_a_file = static_cast<bool>(target_.destination);
  if (target_.placement == Placement::Rename) {
    // A listing that takes the place of an earlier one reaches the disk before the rename, so
    // that a crash just after it cannot leave the user with an empty file instead of either.
    if (replaces_a_file && calls_.sync(staging.Fd()) != 0) Throw_errno(errno, Path());
    staging.Name_and_close(Path());
    const int error = staging.Rename_over_destination();
    if (error == 0) {
      target_.destination.Reset();
      return;
    }
    if (!replaces_a_file || !Rename_cannot_replace(error)) Throw_errno(error, Path());
    staging.Reopen_for_reading(Path());
  }
  Copy_in_place();
}

void Posix_listing_file::Copy_in_place() {
  const int destination = target_.destination.Get();
  const int listing = target_.staging->Fd();
  // The room for the listing is reserved before its first byte is written, where the file
  // system can: a disk too full for a longer listing then leaves the earlier one untouched.
  struct stat whole;
  if (calls_.stat_at(listing, "", &whole, AT_EMPTY_PATH) != 0) Throw_errno(errno, Path());
  if (whole.st_size > 0 &&
      calls_.allocate(destination, FALLOC_FL_KEEP_SIZE, 0, whole.st_size) != 0 &&
      (errno == ENOSPC || errno == EDQUOT)) {
    Throw_errno(errno, Path());
  }
  const off_t size = Copy_listing(listing, destination, Path(), calls_);
  // What is left past the new end is the earlier listing's.
  if (::ftruncate(destination, size) != 0) Throw_errno(errno, Path());
  if (calls_.sync(destination) != 0) Throw_errno(errno, Path());
  if (calls_.close(target_.destination.Release()) != 0) Throw_errno(errno, Path());
  target_.staging.reset();
}

std::unique_ptr<Listing_file> Posix_listing_file_creator::Create(const std::string& path) {
  return Posix_listing_file::Create(path);
}

}  // namespace sorvane
