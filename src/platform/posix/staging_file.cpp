#include "platform/posix/staging_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/error_codes.h"

namespace sorvane {

namespace {

constexpr std::string_view Marker = ".sorvane-";
constexpr std::size_t Random_letters = 6;

// What the hidden names of one destination begin with: a dot, the destination's name,
// shortened where the whole would pass the system's limit on one name, and the marker.
std::string Hidden_name_prefix(const std::string& final_name) {
  constexpr std::size_t Most_name_bytes = 255;
  std::string prefix(1, '.');
  prefix.append(final_name, 0, Most_name_bytes - 1 - Marker.size() - Random_letters);
  prefix.append(Marker);
  return prefix;
}

constexpr std::string_view Letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A hidden name that no other run picks.
std::string Hidden_name(const std::string& final_name) {
  static thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, Letters.size() - 1);
  std::string name = Hidden_name_prefix(final_name);
  for (std::size_t i = 0; i < Random_letters; ++i) name += Letters[letter(random)];
  return name;
}

// Whether a failure of O_TMPFILE means that the file system (or the kernel) cannot make an
// unnamed file there, rather than that the folder takes no new file at all.
bool Unnamed_files_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Naming an unnamed file goes through /proc (or AT_EMPTY_PATH, which only some may use): a root
// without /proc (a chroot made by hand) gets named files from the start.
bool Unnamed_files_can_be_named() {
  static const bool proc_mounted = ::access("/proc/self/fd", X_OK) == 0;
  return proc_mounted;
}

// A run killed outright (SIGKILL, a crash, a power cut) on a file system without unnamed files
// leaves its hidden file. A later run on the same destination removes those that are the
// runner's own, plain files, and have not been written for this long by the clock of the file
// system that holds them (taken from the file just made there): no run that is still going
// leaves its file unwritten for so long.
constexpr time_t Left_over_after_seconds = 60 * 60;

void Remove_left_over_files(int folder, const std::string& final_name, const struct stat& just_made,
                            const System_calls& calls) {
  Unique_descriptor reader(calls.open_at(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0),
                           calls);
  if (!reader) return;
  DIR* stream = calls.open_folder_stream(reader.Get());
  if (stream == nullptr) return;
  reader.Release();
  const std::string prefix = Hidden_name_prefix(final_name);
  while (const dirent* entry = calls.read_folder(stream)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + Random_letters || !name.starts_with(prefix) ||
        name.find_first_not_of(Letters, prefix.size()) != std::string_view::npos) {
      continue;
    }
    struct stat status;
    if (calls.stat_at(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == just_made.st_uid &&
        status.st_mtime < just_made.st_mtime - Left_over_after_seconds) {
      calls.unlink_at(folder, entry->d_name, 0);
    }
  }
  ::closedir(stream);
}

}  // namespace

std::optional<Staging_file> Staging_file::Beside(Unique_descriptor folder,
                                                 const std::string& final_name, mode_t mode,
                                                 int& error, const System_calls& calls) {
  Staging_file file(std::move(folder), {}, calls);
  file.final_name_ = final_name;
  const int folder_fd = file.folder_.Get();
  error = EOPNOTSUPP;
  if (Unnamed_files_can_be_named()) {
    file.fd_ = Unique_descriptor(
        calls.open_at(folder_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode), calls);
    error = file.fd_ ? 0 : errno;
  }
  if (Unnamed_files_unsupported(error)) {
    error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      std::string name = Hidden_name(final_name);
      file.fd_ = Unique_descriptor(
          calls.open_at(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode),
          calls);
      error = file.fd_ ? 0 : errno;
      if (file.fd_) file.Hold_name(std::move(name));
    }
  }
  if (error != 0) return std::nullopt;
  struct stat just_made;
  if (calls.stat_at(file.fd_.Get(), "", &just_made, AT_EMPTY_PATH) == 0) {
    Remove_left_over_files(folder_fd, final_name, just_made, calls);
  }
  return std::optional<Staging_file>(std::move(file));
}

Staging_file Staging_file::Apart(const std::string& path, const System_calls& calls) {
  Unique_descriptor memory(::memfd_create("sorvane-listing", MFD_CLOEXEC), calls);
  if (!memory) Throw_errno(errno, path);
  return Staging_file({}, std::move(memory), calls);
}

Staging_file::Staging_file(Staging_file&& other) noexcept
    : calls_(other.calls_),
      folder_(std::move(other.folder_)),
      fd_(std::move(other.fd_)),
      final_name_(std::move(other.final_name_)),
      name_(std::exchange(other.name_, {})),
      registration_(std::move(other.registration_)),
      device_(other.device_),
      inode_(other.inode_) {}

Staging_file& Staging_file::operator=(Staging_file&& other) noexcept {
  if (this != &other) {
    Remove();
    calls_ = other.calls_;
    folder_ = std::move(other.folder_);
    fd_ = std::move(other.fd_);
    final_name_ = std::move(other.final_name_);
    name_ = std::exchange(other.name_, {});
    registration_ = std::move(other.registration_);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

void Staging_file::Hold_name(std::string name) {
  name_ = std::move(name);
  registration_ = Registered_temporary_file(folder_.Get(), name_);
}

void Staging_file::Name_and_close(const std::string& path) {
  struct stat status;
  if (calls_->stat_at(fd_.Get(), "", &status, AT_EMPTY_PATH) != 0) Throw_errno(errno, path);
  device_ = status.st_dev;
  inode_ = status.st_ino;
  int error = name_.empty() ? EEXIST : 0;
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd_.Get());
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name = Hidden_name(final_name_);
    error = calls_->link_at(AT_FDCWD, by_descriptor.c_str(), folder_.Get(), name.c_str(),
                            AT_SYMLINK_FOLLOW) == 0
                ? 0
                : errno;
    // ENOENT: /proc is gone since the file was made, and only the super-user may name the
    // descriptor itself; or the folder is gone, which that error says.
    if (error == ENOENT &&
        calls_->link_at(fd_.Get(), "", folder_.Get(), name.c_str(), AT_EMPTY_PATH) == 0) {
      error = 0;
    }
    if (error == 0) Hold_name(std::move(name));
  }
  if (error != 0) Throw_errno(error, path);
  // close() may be the first to hear of a failed write-back (on network file systems). It is
  // not repeated after EINTR: Linux has released the descriptor by then.
  if (calls_->close(fd_.Release()) != 0) Throw_errno(errno, path);
}

int Staging_file::Rename_over_destination() {
  if (calls_->rename_at(folder_.Get(), name_.c_str(), folder_.Get(), final_name_.c_str()) != 0) {
    return errno;
  }
  registration_.Release();
  name_.clear();
  return 0;
}

void Staging_file::Reopen_for_reading(const std::string& path) {
  fd_ = Unique_descriptor(
      calls_->open_at(folder_.Get(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0), *calls_);
  if (!fd_) Throw_errno(errno, path);
  struct stat status;
  if (calls_->stat_at(fd_.Get(), "", &status, AT_EMPTY_PATH) != 0) Throw_errno(errno, path);
  // Someone else's file put under the name meanwhile is not copied anywhere.
  if (status.st_dev != device_ || status.st_ino != inode_) Throw_errno(ENOENT, path);
}

void Staging_file::Remove() {
  fd_.Reset();
  if (name_.empty()) return;
  calls_->unlink_at(folder_.Get(), name_.c_str(), 0);
  registration_.Release();
  name_.clear();
}

off_t Copy_listing(int from, int to, const std::string& path, const System_calls& calls) {
  std::vector<char> buffer(64 * 1024);
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Throw_errno(errno, path);
    if (got == 0) return offset;
    offset += got;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written =
          calls.write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Throw_errno(written < 0 ? errno : EIO, path);
      done += written;
    }
  }
}

}  // namespace sorvane
