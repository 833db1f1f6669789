#include "platform/posix/posix_listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

#include "platform/posix/error_codes.h"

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

// The path that a chain of symbolic links ends at, so that the file they point to is the one
// replaced and the links stay as they are. A link that cannot be read ends the chain there;
// what follows then fails, or writes, at that name.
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

// A name for the new file that no other run picks: the destination's name, shortened where the
// whole would pass the system's limit on one name, and six random letters.
std::string Temporary_name(const std::string& final_name) {
  static thread_local std::mt19937 random{std::random_device{}()};
  static constexpr char Letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::size_t Most_name_bytes = 255;
  constexpr std::string_view suffix = ".sorvane-";
  std::string name(1, '.');
  name.append(final_name, 0, Most_name_bytes - 1 - suffix.size() - 6);
  name.append(suffix);
  std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
  for (int i = 0; i < 6; ++i) name += Letters[letter(random)];
  return name;
}

// The new file takes the earlier one's permission bits exactly, whatever the umask would make of
// them, and its owner where the system allows it (only the super-user may give a file away;
// anyone else keeps the new file as their own, as an editor that saves this way does).
void Take_over_owner_and_mode(int fd, const struct stat& earlier) {
  if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0) errno = 0;
  if (::fchmod(fd, earlier.st_mode & 07777) != 0) errno = 0;
}

bool Folder_takes_no_new_file(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

std::unique_ptr<Posix_listing_file> Posix_listing_file::Create(const std::string& path,
                                                               const System_calls& calls) {
  const Split_path parts = Split(Final_destination(path, calls));
  if (parts.name.empty()) Throw_errno(EISDIR, path);
  Target target;
  try {
    target.folder = Open_folder(parts.folder, calls);
  } catch (const Listing_error& error) {
    throw error.With_path(path);  // the user named the file, not its folder
  }
  target.final_name = parts.name;
  const int folder = target.folder.Get();

  struct stat existing;
  const bool exists = calls.stat_at(folder, parts.name.c_str(), &existing, 0) == 0;
  if (!exists && errno != ENOENT) Throw_errno(errno, path);
  const bool replaceable = !exists || S_ISREG(existing.st_mode);
  if (replaceable) {
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      target.temporary_name = Temporary_name(parts.name);
      target.fd = calls.open_at(folder, target.temporary_name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      error = target.fd < 0 ? errno : 0;
    }
    if (target.fd >= 0) {
      if (exists) Take_over_owner_and_mode(target.fd, existing);
      target.replaces_a_file = exists;
      return std::unique_ptr<Posix_listing_file>(
          new Posix_listing_file(std::move(target), path, calls));
    }
    target.temporary_name.clear();
    if (!exists || !Folder_takes_no_new_file(error)) Throw_errno(error, path);
  }
  // Written in place: O_NONBLOCK only for the opening, so that a FIFO without a reader fails at
  // once (ENXIO) rather than holding the window until some program opens it.
  int fd;
  do {
    fd = calls.open_at(folder, parts.name.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Throw_errno(errno, path);
  target.fd = fd;
  std::unique_ptr<Posix_listing_file> file(new Posix_listing_file(std::move(target), path, calls));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) Throw_errno(errno, path);
  return file;
}

std::unique_ptr<Posix_listing_file> Posix_listing_file::On_descriptor(int fd,
                                                                      const System_calls& calls) {
  Target target;
  target.fd = fd;
  target.owned = false;
  return std::unique_ptr<Posix_listing_file>(new Posix_listing_file(std::move(target), {}, calls));
}

Posix_listing_file::Posix_listing_file(Target target, std::string path, const System_calls& calls)
    : calls_(calls), path_(std::move(path)), target_(std::move(target)) {
  buffer_.reserve(Buffer_size);
}

Posix_listing_file::~Posix_listing_file() {
  // Reached without Close only when a run stopped on a failure: the new file goes with the run,
  // and the destination keeps what it held.
  if (!closed_) Discard();
}

void Posix_listing_file::Discard() {
  if (target_.owned && target_.fd >= 0) calls_.close(std::exchange(target_.fd, -1));
  if (!target_.temporary_name.empty()) {
    calls_.unlink_at(target_.folder.Get(), target_.temporary_name.c_str(), 0);
    target_.temporary_name.clear();
  }
}

void Posix_listing_file::Write_line(std::string_view line) {
  if (closed_) Throw_errno(EBADF, path_);
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= Buffer_size) Flush();
}

void Posix_listing_file::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = calls_.write(target_.fd, buffer_.data() + done, buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // write() gives 0 only when it could store nothing at all and names no reason.
      const int error = written < 0 ? errno : EIO;
      buffer_.clear();
      Throw_errno(error, path_);
    }
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

void Posix_listing_file::Close() {
  if (closed_) return;
  closed_ = true;
  try {
    Flush();
    Put_in_place();
  } catch (...) {
    Discard();
    throw;
  }
}

void Posix_listing_file::Put_in_place() {
  if (!target_.owned) return;
  // A listing that takes the place of an earlier one reaches the disk before the rename, so
  // that a crash just after it cannot leave the user with an empty file instead of either.
  if (target_.replaces_a_file && calls_.sync(target_.fd) != 0) Throw_errno(errno, path_);
  // close() may be the first to hear of a failed write-back (on network file systems). It is
  // not repeated after EINTR: Linux has released the descriptor by then.
  if (calls_.close(std::exchange(target_.fd, -1)) != 0) Throw_errno(errno, path_);
  if (target_.temporary_name.empty()) return;
  const int folder = target_.folder.Get();
  if (calls_.rename_at(folder, target_.temporary_name.c_str(), folder,
                       target_.final_name.c_str()) != 0) {
    Throw_errno(errno, path_);
  }
  target_.temporary_name.clear();
}

std::unique_ptr<Listing_file> Posix_listing_file_creator::Create(const std::string& path) {
  return Posix_listing_file::Create(path);
}

}  // namespace sorvane
